// slots, store and erase-slots: the main window's slot list, its transfer into a slot and the
// transfer window's erase of all slots on the command line.
#include "cli/BoxCommands.h"
#include "cli/CliView.h"
#include "storage/FlSave.h"
#include "storage/SlotList.h"
#include "storage/SlotTransfer.h"

namespace vortan::cli {
namespace {

// The storage commands are for the box's application, not for its bootloader.
std::optional<Outcome> RefuseBootloader(Session& Ses) {
    if (Ses.S.ProgrTyp == VORTAN_ID) return std::nullopt;
    return Outcome{EXIT_FAILED, FlSaveLKorr(Ses.S.Language, "Funktion nur für Vortan"), 0, 0};
}

// The transfer's window and boxes as the terminal has them: the bar, and the first error.
class CliSlotTransfer final : public SlotTransferView {
  public:
    CliSlotTransfer(Settings& S, CliView& V) : S(S), V(V) {}
    Progress& Window() override { return V; }
    void ShowWindow(const std::string&, const std::string&) override {}
    void HideWindow() override { V.EndBar(); }
    void WindowLanguage() override {}
    void ErrorBox(const std::string& Text) override { Keep(Text); }
    void PlainBox(const std::string& Text) override { Keep(Text); }
    void MainStatus(const std::string& Text) override { Status = Text; }
    void RefreshInfo() override {}
    void ReloadSlotList(LinkSession& Link) override { ReadSlotList(Link, S); }

    std::string FirstError;
    std::string Status;

  private:
    void Keep(const std::string& Text) {
        if (FirstError.empty()) FirstError = Text;
    }
    Settings& S;
    CliView& V;
};

} // namespace

Outcome RunStore(CommandRun& R) {
    Session& Ses = R.Ses;
    const auto SlotText = R.A.Value("--slot");
    char* End = nullptr;
    const long Slot = SlotText ? std::strtol(SlotText->c_str(), &End, 10) : 0;
    if (!SlotText || SlotText->empty() || *End != '\0' || Slot < 1 || Slot > SLOT_COUNT)
        return {EXIT_USAGE, Ses.T("Platz muss 1–16 sein"), 0, 0};
    if (!TakeFile(Ses, R.A)) return {EXIT_USAGE, Ses.T("Unbekanntes Format"), 0, 0};
    // The slot's header takes processor and fuses as the window would show them for this file.
    if (const std::string Msg = LoadForTarget(Ses, R.A); !Msg.empty()) return {EXIT_FAILED, Msg, 0, 0};
    // The settings' processor and fuses are not the file's own: only a descriptor or the file's
    // record names them, and only then is the record written again.
    const bool Named = Ses.State.PartFrom != PartSource::Settings;
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        CliView V(R.Err, R.Bar, 0);
        CliSlotTransfer View(Ses.S, V);
        const auto Start = std::chrono::steady_clock::now();
        const bool Ok =
            DatenInFlashSenden(Link, {Ses.Mem, Ses.S, Ses.Folder, Named}, static_cast<int32_t>(Slot), View);
        V.EndBar();
        if (Ok) return {EXIT_DONE, View.Status, Ses.Mem.MemStopAdr + 1, SecondsSince(Start)};
        return {EXIT_FAILED, View.FirstError.empty() ? View.Status : View.FirstError, 0, SecondsSince(Start)};
    });
}

Outcome RunSlots(CommandRun& R) {
    Session& Ses = R.Ses;
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        if (auto Refused = RefuseBootloader(Ses)) return *Refused;
        const bool Read = LoadSlotCaptions(Link, Ses.S);
        if (!Read) return {EXIT_FAILED, "Fehler in Routine : ReadFileListFromVortan", 0, 0};
        std::string Text;
        for (const TFileNameRec& Rec : Ses.S.FlNmRecAry)
            Text += (Text.empty() ? "" : "\n") + Rec.FN;
        return {EXIT_DONE, Text, 0, 0};
    });
}

Outcome RunEraseSlots(CommandRun& R) {
    Session& Ses = R.Ses;
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        if (auto Refused = RefuseBootloader(Ses)) return *Refused;
        CliView V(R.Err, R.Bar, SLOT_COUNT);
        V.Range(0, SLOT_COUNT * 16);
        const auto Start = std::chrono::steady_clock::now();
        const int32_t Failed = EraseAllSlots(Link, V, Ses.S.Language);
        V.EndBar();
        if (Failed != 0) return {EXIT_FAILED, V.FirstError, 0, SecondsSince(Start)};
        // A cancel leaves the slots after it as they were, so it is no success.
        if (Interrupted())
            return {EXIT_FAILED, Ses.T("Abgebrochen: nicht alle Plätze gelöscht"), 0, SecondsSince(Start)};
        return {EXIT_DONE, Ses.T("Alle Plätze gelöscht"), 0, SecondsSince(Start)};
    });
}

} // namespace vortan::cli
