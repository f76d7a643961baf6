// How a run ends when the link does not stay its own: the box vanishes, another program holds
// the port, or SIGTERM stops the run. vortan-cli against vortan-sim over ptys.
#include "CliSimFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace vortan::test {
namespace {

// Waits (at most 20 s) until process Pid has the terminal behind Port open: its run has taken
// the port. The simulator's port is a link to its terminal.
bool HoldsTerminal(pid_t Pid, const std::string& Port) {
    std::error_code Ec;
    const std::filesystem::path Pty = std::filesystem::canonical(Port, Ec);
    if (Ec) return false;
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::filesystem::path Fds = "/proc/" + std::to_string(Pid) + "/fd";
    while (std::chrono::steady_clock::now() < End) {
        for (const auto& Fd : std::filesystem::directory_iterator(Fds, Ec))
            if (std::filesystem::read_symlink(Fd.path(), Ec) == Pty) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool AllBlank(const std::string& Flash) {
    return !Flash.empty() && Flash.find_first_not_of('\xFF') == std::string::npos;
}

// Two boxes on a bench, one port name: once the first has vanished, the name leads to the
// second. The run must end exit 3 and leave the second box's board alone.
TEST_F(CliSim, VanishedBoxEndsTheRunAndTheNextBoxOnThePortNameIsLeftAlone) {
    bench::SimProcess First, Second;
    ASSERT_TRUE(First.Start(VORTAN_SIM_EXE, {"--target", "23", "--no-delays", "--baud", "115200",
                                             "--vanish-after", "3000", "--dump", Path("first")}));
    ASSERT_TRUE(Second.Start(VORTAN_SIM_EXE, {"--target", "23", "--no-delays", "--dump", Path("second")}));
    WriteImage("img.bin", 6000);
    const std::filesystem::path Name = Path("port");
    std::filesystem::create_symlink(First.PtyPath(), Name);
    const pid_t Pid = Spawn(
        {"--json", "--port", Name.string(), "program", Path("img.bin"), "--format", "bin", "--proc", "23"});
    ASSERT_GT(Pid, 0);
    const bool Opened = HoldsTerminal(Pid, First.PtyPath());
    // From now on the name means the second box.
    std::filesystem::create_symlink(Second.PtyPath(), Path("port.new"));
    std::filesystem::rename(Path("port.new"), Name);
    const Run R = Finish(Pid);
    ASSERT_TRUE(Opened);
    EXPECT_EQ(R.Status, 3) << R.Out << R.Err;
    EXPECT_NE(R.Out.find("\"cause\":\"box-gone\""), std::string::npos) << R.Out;
    Second.Stop();
    EXPECT_TRUE(AllBlank(ReadBytes("second/target-flash.bin"))) << "the second board was programmed";
}

// While one run reads the target, a second program on the same port is turned away with the
// first one's name, and the first run ends as if it were alone.
TEST_F(CliSim, SecondProgramOnAHeldPortIsRefusedWithTheHoldersName) {
    StartSim({"--target", "20", "--baud", "115200"});
    const std::string Image = WriteImage("img.bin", 8192);
    ASSERT_EQ(Cli({"program", Path("img.bin"), "--format", "bin", "--proc", "20", "--no-lock", "--no-verify"})
                  .Status,
              0);
    const pid_t Reader = Spawn({"read", Path("back.bin"), "--format", "bin", "--proc", "20"});
    ASSERT_GT(Reader, 0);
    ASSERT_TRUE(HoldsTerminal(Reader, Sim.PtyPath()));
    const int ErrFd = open(Path("erase.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t Eraser = Spawn({"--json", "erase", "--proc", "20"}, ErrFd);
    close(ErrFd);
    int Raw = 0;
    ASSERT_EQ(waitpid(Eraser, &Raw, 0), Eraser);
    const std::string Refused = ReadBytes("stdout");
    const Run Read = Finish(Reader);
    EXPECT_EQ(WEXITSTATUS(Raw), 3) << Refused;
    EXPECT_NE(Refused.find("COM1 ist belegt von vortan-cli, PID " + std::to_string(Reader)),
              std::string::npos)
        << Refused;
    EXPECT_EQ(Read.Status, 0) << Read.Err;
    // Compared whole, without printing 8 KiB when they differ.
    EXPECT_TRUE(ReadBytes("back.bin") == Image) << "the read-back differs from the image";
    EXPECT_TRUE(Dump("target-flash.bin") == Image) << "the target was erased";
}

// SIGTERM (timeout, make, CI) stops a run as Ctrl-C does: the target let go, the one JSON
// object printed, exit 143.
TEST_F(CliSim, SigtermStopsARunLikeCtrlCWithItsOutcomeAndTheTargetLetGo) {
    StartSim({"--target", "23", "--baud", "115200"});
    WriteImage("img.bin", 32768);
    const pid_t Pid = Spawn({"--json", "program", Path("img.bin"), "--format", "bin", "--proc", "23"});
    ASSERT_GT(Pid, 0);
    ASSERT_TRUE(HoldsTerminal(Pid, Sim.PtyPath()));
    kill(Pid, SIGTERM);
    const Run R = Finish(Pid);
    EXPECT_EQ(R.Status, 143) << R.Out << R.Err;
    EXPECT_EQ(R.Out.rfind("{\"outcome\":\"cancelled\",\"exit\":143,", 0), 0U) << R.Out;
    EXPECT_EQ(R.Out.find('\n'), R.Out.size() - 1) << R.Out;
    EXPECT_EQ(Dump("target-reset.txt"), "released\n");
}

} // namespace
} // namespace vortan::test
