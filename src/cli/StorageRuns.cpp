// slots and erase-slots: the main window's slot list and the transfer window's erase of all
// slots on the command line.
#include "cli/BoxCommands.h"
#include "cli/CliView.h"
#include "storage/FlSave.h"
#include "storage/SlotList.h"

namespace vortan::cli {
namespace {

// The storage commands are for the box's application, not for its bootloader.
std::optional<Outcome> RefuseBootloader(Session& Ses) {
    if (Ses.S.ProgrTyp == VORTAN_ID) return std::nullopt;
    return Outcome{EXIT_FAILED, FlSaveLKorr(Ses.S.Language, "Funktion nur für Vortan"), 0, 0};
}

} // namespace

Outcome RunSlots(CommandRun& R) {
    Session& Ses = R.Ses;
    LinkSession Link(Ses.Prog, LinkSession::Identify::Yes);
    if (auto No = Ses.Reach(Link)) return *No;
    if (auto Refused = RefuseBootloader(Ses)) return *Refused;
    const bool Read = LoadSlotCaptions(Link, Ses.S);
    if (!Read) return {EXIT_FAILED, "Fehler in Routine : ReadFileListFromVortan", 0, 0};
    std::string Text;
    for (const TFileNameRec& Rec : Ses.S.FlNmRecAry)
        Text += (Text.empty() ? "" : "\n") + Rec.FN;
    return {EXIT_DONE, Text, 0, 0};
}

Outcome RunEraseSlots(CommandRun& R) {
    Session& Ses = R.Ses;
    LinkSession Link(Ses.Prog, LinkSession::Identify::Yes);
    if (auto No = Ses.Reach(Link)) return *No;
    if (auto Refused = RefuseBootloader(Ses)) return *Refused;
    CliView V(R.Err, R.Bar, SLOT_COUNT);
    V.Range(0, SLOT_COUNT * 16);
    const auto Start = std::chrono::steady_clock::now();
    CatchInterrupt();
    const int32_t Failed = EraseAllSlots(Link, V, Ses.S.Language);
    V.EndBar();
    if (Failed != 0) return {EXIT_FAILED, V.FirstError, 0, SecondsSince(Start)};
    // A cancel leaves the slots after it as they were, so it is no success.
    if (Interrupted())
        return {EXIT_FAILED, Ses.T("Abgebrochen: nicht alle Plätze gelöscht"), 0, SecondsSince(Start)};
    return {EXIT_DONE, Ses.T("Alle Plätze gelöscht"), 0, SecondsSince(Start)};
}

} // namespace vortan::cli
