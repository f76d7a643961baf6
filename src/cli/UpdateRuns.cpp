// fixture-update: the DMX programming window's run on the command line.
#include "cli/BoxCommands.h"
#include "cli/CliArgs.h"
#include "cli/CliView.h"
#include "config/PersistFiles.h"
#include "dmx/UProgOverDmx.h"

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

} // namespace

Outcome RunFixtureUpdate(CommandRun& R) {
    Session& Ses = R.Ses;
    Settings& S = Ses.S;
    std::error_code Ec;
    S.AktFileName = std::filesystem::absolute(R.A.Positional[0], Ec).string();
    GetProzFileAss(S, Ses.Folder);
    if (const auto F = R.A.Value("--format")) {
        const auto Format = ParseFormat(*F);
        if (!Format) return {EXIT_USAGE, Ses.T("Unbekanntes Format"), 0, 0};
        S.FileFormat = *Format;
    }
    if (auto No = Ses.Reach()) return *No;
    Ses.Close();
    const int64_t Bytes = std::filesystem::file_size(S.AktFileName, Ec);
    CliView V(R.Err, R.Bar, Ec ? 0 : Bytes);
    DmxView P(V);
    const auto Start = std::chrono::steady_clock::now();
    CatchInterrupt();
    // The run loads the file itself, and sends the stop pattern on every path.
    const DmxRunEnd End = UProgOverDmx(Ses.Com, Ses.Prog, Ses.Mem, S).Run(R.A.Flag("--same-version"), P);
    V.EndBar();
    if (End == DmxRunEnd::Finished)
        return {EXIT_DONE, V.LastStatus, Ses.Mem.MemStopAdr + 1, SecondsSince(Start)};
    return {EXIT_FAILED, V.FirstError.empty() ? V.LastStatus : V.FirstError, 0, SecondsSince(Start)};
}

} // namespace vortan::cli
