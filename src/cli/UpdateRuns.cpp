// fixture-update and box-update: the DMX programming window's run and the menu's box update on
// the command line.
#include "cli/BoxCommands.h"
#include "cli/CliView.h"
#include "dmx/UProgOverDmx.h"
#include "formats/RWFiles.h"
#include "update/BoxUpdate.h"

#include <filesystem>

namespace vortan::cli {
namespace {

// The run's progress as the terminal shows it; the tunnel's fill level is not shown.
class DmxView final : public DmxProgress {
  public:
    explicit DmxView(CliView& V) : V(V) {}
    void Status(const std::string& Text, bool IsError) override { V.Status(Text, IsError); }
    void Range(int32_t Min, int32_t Max) override { V.Range(Min, Max); }
    void Position(int32_t Pos) override { V.Position(Pos); }
    void ProcessEvents() override {}
    bool CancelRequested() override { return V.CancelRequested(); }
    void BufferLevel(int32_t) override {}
    void ImageLoaded() override {}

  private:
    CliView& V;
};

// The firmware comes from the command line, the steps go to the terminal.
class CliBoxUpdate final : public BoxUpdateView {
  public:
    CliBoxUpdate(Session& Ses, std::string File, CliView& V) : Ses(Ses), File(std::move(File)), V(V) {}
    Progress& Steps() override { return V; }
    bool LoadFirmware() override {
        LoadError = LoadFile(Ses.Mem, File, IntStHex, Ses.S.Language);
        return LoadError.empty();
    }
    int32_t AroundWrite(const std::function<int32_t()>& Write) override {
        const int32_t Code = Write();
        V.EndBar();
        return Code;
    }

    std::string LoadError;

  private:
    Session& Ses;
    std::string File;
    CliView& V;
};

} // namespace

Outcome RunBoxUpdate(CommandRun& R) {
    Session& Ses = R.Ses;
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        CliView V(R.Err, R.Bar, 0);
        CliBoxUpdate View(Ses, R.A.Positional[0], V);
        const auto Start = std::chrono::steady_clock::now();
        const BoxUpdateResult U = vortan::RunBoxUpdate(Link, Ses.Mem, Ses.S, View);
        V.EndBar();
        const int32_t Lang = Ses.S.Language;
        auto Failed = [&](std::string Message) {
            return Outcome{EXIT_FAILED, std::move(Message), 0, SecondsSince(Start)};
        };
        if (!U.BootloaderOnline) return Failed(Ses.T("Bootloader konnte nicht gestartet werden !!!"));
        if (U.End == UpdateEnd::StaysInBootloader)
            return Failed(UpdateResultText(U.Code, Lang) + "; " + UpdateIncompleteText(Lang));
        if (!View.LoadError.empty()) return Failed(View.LoadError);
        if (U.Code > 0) return Failed(UpdateResultText(U.Code, Lang));
        if (U.End == UpdateEnd::AppRefused) return Failed(Ses.T("VORTAN konnte nicht gestartet werden !!!"));
        if (U.End == UpdateEnd::AppSilent) return Failed(UpdateSilentText(Lang));
        return {EXIT_DONE, "Update OK ! Firmware: " + std::to_string(Ses.S.PgVers), Ses.Mem.MemStopAdr + 1,
                SecondsSince(Start)};
    });
}

Outcome RunFixtureUpdate(CommandRun& R) {
    Session& Ses = R.Ses;
    Settings& S = Ses.S;
    if (!TakeFile(Ses, R.A)) return {EXIT_USAGE, Ses.T("Unbekanntes Format"), 0, 0};
    // The fixtures' page size is that of the controller the image's descriptor names, as the main
    // window takes it when the file is opened; the run reloads the file itself.
    if (const std::string Msg = LoadForTarget(Ses, R.A); !Msg.empty()) return {EXIT_FAILED, Msg, 0, 0};
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        std::error_code Ec;
        const int64_t Bytes = std::filesystem::file_size(S.AktFileName, Ec);
        CliView V(R.Err, R.Bar, Ec ? 0 : Bytes);
        DmxView P(V);
        const auto Start = std::chrono::steady_clock::now();
        // The run loads the file itself, and sends the stop pattern on every path.
        const DmxRunEnd End = UProgOverDmx(Link, Ses.Mem, S).Run(R.A.Flag("--same-version"), P);
        V.EndBar();
        // The fixtures never answer: all that can be said is that the image went out.
        if (End == DmxRunEnd::Finished)
            return {EXIT_SENT, V.LastStatus, Ses.Mem.MemStopAdr + 1, SecondsSince(Start)};
        return {EXIT_FAILED, V.FirstError.empty() ? V.LastStatus : V.FirstError, 0, SecondsSince(Start)};
    });
}

} // namespace vortan::cli
