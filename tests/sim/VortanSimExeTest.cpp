// The vortan-sim executable over a real pseudo-terminal, opened with plain termios the way any
// serial program would. Every wait is bounded; the process is ended at the end of each test.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class SimProcess {
  public:
    explicit SimProcess(std::vector<std::string> Args) {
        Args.insert(Args.begin(), VORTAN_SIM_EXE);
        std::vector<char*> Argv;
        for (auto& A : Args)
            Argv.push_back(A.data());
        Argv.push_back(nullptr);
        int Pipe[2];
        if (pipe(Pipe) != 0) return;
        posix_spawn_file_actions_t Fa;
        posix_spawn_file_actions_init(&Fa);
        posix_spawn_file_actions_adddup2(&Fa, Pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&Fa, Pipe[0]);
        if (posix_spawn(&Pid, VORTAN_SIM_EXE, &Fa, nullptr, Argv.data(), environ) != 0) Pid = -1;
        posix_spawn_file_actions_destroy(&Fa);
        close(Pipe[1]);
        Out = Pipe[0];
    }
    ~SimProcess() {
        Stop();
        if (Out >= 0) close(Out);
    }

    // The first line the simulator prints, within the wait (a sanitizer build starts slowly on a
    // busy machine).
    std::string FirstLine(int WaitMs = 20000) {
        std::string Line;
        char C = 0;
        while (Line.size() < 256) {
            pollfd P{Out, POLLIN, 0};
            if (poll(&P, 1, WaitMs) <= 0 || read(Out, &C, 1) != 1 || C == '\n') break;
            Line += C;
        }
        return Line;
    }

    void Signal(int Sig) {
        if (Pid > 0) kill(Pid, Sig);
    }

    // What the simulator printed after its first line; read once it has ended.
    std::string Rest() {
        std::string Said;
        char Buf[256];
        for (ssize_t N; Out >= 0 && (N = read(Out, Buf, sizeof Buf)) > 0;)
            Said.append(Buf, static_cast<std::size_t>(N));
        return Said;
    }

    // Ends the process with SIGTERM (SIGKILL if it does not go); returns its exit status.
    int Stop() {
        if (Pid <= 0) return -1;
        kill(Pid, SIGTERM);
        int Status = 0;
        for (int I = 0; I < 500; ++I) {
            if (waitpid(Pid, &Status, WNOHANG) == Pid) {
                Pid = -1;
                return Status;
            }
            usleep(10000);
        }
        kill(Pid, SIGKILL);
        waitpid(Pid, &Status, 0);
        Pid = -1;
        return -1;
    }

  private:
    pid_t Pid = -1;
    int Out = -1;
};

int OpenRaw(const std::string& Path) {
    const int Fd = open(Path.c_str(), O_RDWR | O_NOCTTY);
    if (Fd < 0) return -1;
    termios T{};
    tcgetattr(Fd, &T);
    cfmakeraw(&T);
    cfsetispeed(&T, B115200);
    cfsetospeed(&T, B115200);
    tcsetattr(Fd, TCSANOW, &T);
    return Fd;
}

std::vector<int> Ask(int Fd, std::vector<uint8_t> Bytes, std::size_t Replies, int WaitMs = 2000) {
    std::vector<int> R;
    if (write(Fd, Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size())) return R;
    while (R.size() < Replies) {
        pollfd P{Fd, POLLIN, 0};
        uint8_t B = 0;
        if (poll(&P, 1, WaitMs) <= 0 || read(Fd, &B, 1) != 1) break;
        R.push_back(B);
    }
    return R;
}

fs::path TempDir(const std::string& Name) {
    const fs::path D = fs::temp_directory_path() / (Name + "-" + std::to_string(getpid()));
    fs::remove_all(D);
    fs::create_directories(D);
    return D;
}

TEST(VortanSimExe, HandshakeOverThePtyAndTheComMap) {
    const fs::path Folder = TempDir("vortan-sim-com");
    SimProcess Sim(
        {"--firmware", "27", "--storage", "38", "--baud", "9600", "--com", "4", "--folder", Folder.string()});
    const std::string Path = Sim.FirstLine();
    ASSERT_FALSE(Path.empty());
    std::ifstream Map(Folder / "ComPorts.txt");
    std::string Line;
    std::getline(Map, Line);
    EXPECT_EQ(Line, "COM4=" + Path);
    const int Fd = OpenRaw(Path);
    ASSERT_GE(Fd, 0);
    // At 9600 baud the 14 bytes there and the reply back take at least 15 ms on the wire.
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_EQ(Ask(Fd, {192, 192, 192, 192, 170, 85, 90, 165, 192, 192, 192, 192, 192, 193}, 1),
              (std::vector<int>{164}));
    EXPECT_GE(std::chrono::steady_clock::now() - Start, std::chrono::microseconds(15 * 1042));
    EXPECT_EQ(Ask(Fd, {194}, 3), (std::vector<int>{27, 3, 38}));
    close(Fd);
    // The application opens and closes the port per command: the box must still be there.
    const int Again = OpenRaw(Path);
    ASSERT_GE(Again, 0);
    EXPECT_EQ(Ask(Again, {193}, 1), (std::vector<int>{164}));
    close(Again);
    EXPECT_EQ(Sim.Stop(), 0);
    fs::remove_all(Folder);
}

TEST(VortanSimExe, DumpsItsStateOnTermination) {
    const fs::path Dir = TempDir("vortan-sim-dump");
    SimProcess Sim({"--target", "20", "--no-delays", "--dump", Dir.string()});
    const int Fd = OpenRaw(Sim.FirstLine());
    ASSERT_GE(Fd, 0);
    EXPECT_EQ(Ask(Fd, {208}, 1), (std::vector<int>{0x53}));
    EXPECT_EQ(Ask(Fd, {210}, 1), (std::vector<int>{6}));
    EXPECT_EQ(Ask(Fd, {0xF0, 0x00, 0xF1, 0x00, 0xF9, 0x00, 0xF2, 0x42}, 1), (std::vector<int>{0x42}));
    EXPECT_EQ(Ask(Fd, {0xF4, 0xAC, 0xF1, 0xA0, 0xF0, 0x00, 0xF6, 0xE1}, 1), (std::vector<int>{6}));
    close(Fd);
    EXPECT_EQ(Sim.Stop(), 0);
    std::ifstream Flash(Dir / "target-flash.bin", std::ios::binary);
    EXPECT_EQ(Flash.get(), 0x42);
    EXPECT_EQ(fs::file_size(Dir / "target-flash.bin"), 8192u);
    std::ifstream Fuses(Dir / "target-fuses.txt");
    std::string Low;
    std::getline(Fuses, Low);
    EXPECT_EQ(Low, "low=E1");
    for (const char* F :
         {"slot-01.bin", "slot-16.bin", "fixture-flash.bin", "box-firmware.bin", "dmx-channels.bin"})
        EXPECT_TRUE(fs::exists(Dir / F)) << F;
    EXPECT_EQ(fs::file_size(Dir / "slot-16.bin"), 512u * 1024u);
    std::ifstream State(Dir / "state.txt");
    const std::string Text((std::istreambuf_iterator<char>(State)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Text.substr(0, Text.find("fixture")),
              "box=application\ntarget=ATmega8\ntarget-signature=1E9307\n");
    fs::remove_all(Dir);
}

std::string ReadAll(const fs::path& P) {
    std::ifstream F(P);
    return std::string((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
}

TEST(VortanSimExe, ABrokenFirmwareKeepsTheBoxSilentUntilSigusr2) {
    const fs::path Dir = TempDir("vortan-sim-broken");
    SimProcess Sim({"--start-in-bootloader", "--no-delays", "--dump", Dir.string()});
    const int Fd = OpenRaw(Sim.FirstLine());
    ASSERT_GE(Fd, 0);
    EXPECT_EQ(Ask(Fd, {245, 247}, 1), (std::vector<int>{6}));
    // One page with a reset vector, and no descriptor block: the start runs something broken.
    std::vector<uint8_t> Page{245};
    for (int W = 0; W < 128; ++W)
        Page.insert(Page.end(), {254, 0, 254, 0});
    Page.push_back(248);
    EXPECT_EQ(Ask(Fd, Page, 1), (std::vector<int>{6}));
    EXPECT_EQ(Ask(Fd, {246}, 1), (std::vector<int>{6}));
    EXPECT_EQ(Ask(Fd, {193}, 1, 300), std::vector<int>{});
    Sim.Signal(SIGUSR1);
    for (int I = 0; I < 200 && ReadAll(Dir / "state.txt").find('\n') == std::string::npos; ++I)
        usleep(10000);
    EXPECT_EQ(ReadAll(Dir / "state.txt").rfind("box=silent-broken-firmware\n", 0), 0u);

    Sim.Signal(SIGUSR2);
    std::vector<int> Id;
    for (int I = 0; I < 20 && Id.empty(); ++I)
        Id = Ask(Fd, {193}, 1, 100);
    EXPECT_EQ(Id, (std::vector<int>{165})) << "its bootloader answers after the reset";
    close(Fd);
    EXPECT_EQ(Sim.Stop(), 0);
    EXPECT_EQ(ReadAll(Dir / "state.txt").rfind("box=bootloader\n", 0), 0u);
    fs::remove_all(Dir);
}

TEST(VortanSimExe, ADumpAskedForAsSoonAsThePathIsOutLeavesTheBoxServing) {
    const fs::path Dir = TempDir("vortan-sim-early-dump");
    SimProcess Sim({"--no-delays", "--dump", Dir.string()});
    const std::string Path = Sim.FirstLine();
    ASSERT_FALSE(Path.empty());
    Sim.Signal(SIGUSR1);
    for (int I = 0; I < 500 && ReadAll(Dir / "state.txt").find('\n') == std::string::npos; ++I)
        usleep(10000);
    EXPECT_EQ(ReadAll(Dir / "state.txt").rfind("box=application\n", 0), 0u);
    const int Fd = OpenRaw(Path);
    ASSERT_GE(Fd, 0);
    EXPECT_EQ(Ask(Fd, {193}, 1), (std::vector<int>{164})) << "the box still answers";
    close(Fd);
    EXPECT_EQ(Sim.Stop(), 0);
    fs::remove_all(Dir);
}

TEST(VortanSimExe, PacedRepliesNeverLeaveEarlyAndTheirLatenessIsReported) {
    SimProcess Sim({"--baud", "115200", "--realtime"});
    const int Fd = OpenRaw(Sim.FirstLine());
    ASSERT_GE(Fd, 0);
    // An identify byte there and its answer back: two byte times of 86.8 us on the wire.
    for (int I = 0; I < 20; ++I) {
        const auto Start = std::chrono::steady_clock::now();
        ASSERT_EQ(Ask(Fd, {193}, 1), (std::vector<int>{164}));
        EXPECT_GE(std::chrono::steady_clock::now() - Start, std::chrono::microseconds(173));
    }
    close(Fd);
    EXPECT_EQ(Sim.Stop(), 0);
    const std::string Said = Sim.Rest();
    long long Replies = -1, Total = -1, Max = -1;
    ASSERT_EQ(std::sscanf(Said.c_str(), "late: %lld replies, %lld us in all, at most %lld us", &Replies,
                          &Total, &Max),
              3)
        << Said;
    EXPECT_EQ(Replies, 20);
    EXPECT_LE(Max, Total);
}

TEST(VortanSimExe, AVanishingBoxClosesTheTerminalAndItsPortLeadsNowhere) {
    SimProcess Sim({"--vanish-after", "1", "--port-link"});
    const std::string Port = Sim.FirstLine();
    const int Fd = OpenRaw(Port);
    ASSERT_GE(Fd, 0);
    const uint8_t Identify = 193;
    ASSERT_EQ(write(Fd, &Identify, 1), 1);
    pollfd P{Fd, POLLIN, 0};
    ASSERT_EQ(poll(&P, 1, 5000), 1);
    EXPECT_NE(P.revents & POLLHUP, 0) << "hung up, with no reply";
    uint8_t B = 0;
    EXPECT_LE(read(Fd, &B, 1), 0);
    // The link went before the terminal closed, while the simulator still runs.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Port)));
    close(Fd);
    EXPECT_EQ(Sim.Stop(), 0) << "the simulator itself still ends cleanly";
}

// The system gives a free terminal number to the next terminal, so a program that opens a
// stopped simulator's terminal again by its path reaches whichever box was given it next. The
// port the simulator prints and maps with --port-link leads nowhere once its box has gone.
TEST(VortanSimExe, AStoppedSimulatorsPortNeverAnswersAgainWhenAnotherIsGivenItsTerminal) {
    const fs::path Folder = TempDir("vortan-sim-link");
    std::string Port, Terminal;
    {
        SimProcess First({"--port-link", "--com", "2", "--folder", Folder.string()});
        Port = First.FirstLine();
        ASSERT_FALSE(Port.empty());
        EXPECT_EQ(ReadAll(Folder / "ComPorts.txt"), "COM2=" + Port + "\n");
        Terminal = fs::read_symlink(Port).string();
        EXPECT_EQ(Terminal.rfind("/dev/", 0), 0u) << Terminal;
        EXPECT_EQ(fs::status(fs::path(Port).parent_path()).permissions() & fs::perms::all,
                  fs::perms::owner_all)
            << "a folder of its own, for its owner alone";
        const int Fd = OpenRaw(Port);
        ASSERT_GE(Fd, 0);
        EXPECT_EQ(Ask(Fd, {193}, 1), (std::vector<int>{164}));
        close(Fd);
        EXPECT_EQ(First.Stop(), 0);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(Port))) << "the link went with the box";
    EXPECT_FALSE(fs::exists(fs::path(Port).parent_path())) << "and so did its folder";

    // More simulators, held, until one is given the first one's terminal: the lowest free
    // number goes first, unless another process took it meanwhile.
    std::vector<std::unique_ptr<SimProcess>> Others;
    bool Reused = false;
    for (int I = 0; I < 8 && !Reused; ++I) {
        Others.push_back(std::make_unique<SimProcess>(std::vector<std::string>{"--port-link"}));
        const std::string Other = Others.back()->FirstLine();
        ASSERT_FALSE(Other.empty());
        EXPECT_NE(Other, Port);
        Reused = fs::read_symlink(Other).string() == Terminal;
        EXPECT_LT(OpenRaw(Port), 0) << "the stopped box's port leads nowhere";
        EXPECT_EQ(errno, ENOENT);
    }
    if (Reused) {
        const int Fd = OpenRaw(Terminal);
        ASSERT_GE(Fd, 0);
        EXPECT_EQ(Ask(Fd, {193}, 1), (std::vector<int>{164}))
            << "the terminal's own path reaches another box";
        close(Fd);
    } else {
        std::cout << "no simulator was given " << Terminal << " again: other processes took it\n";
    }
    fs::remove_all(Folder);
}

} // namespace
