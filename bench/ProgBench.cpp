// Programming benchmark: a 32 KiB ATmega32 image written and verified by the programming run
//  1. through the program's serial device against vortan-sim paced at 115200 baud on a pty, as
//     wall time and as a ratio to the wire time of the bytes exchanged (10 bit times each) plus
//     the run's fixed waits; the box's own page-write and erase times are switched off, and what
//     is left over is shown per reply the run waited for, with how late the simulator itself
//     sent them (it reports that) and what remains once that is taken off;
//  2. the same conversation held again over the same pty by a bare client that makes only the
//     system calls the bytes need: the floor, measured in the same run; the program's remainder
//     per reply beyond the bare client's is its own cost (three rounds, taking turns; median);
//  3. the same run by vortan-cli (program --verify --no-lock) as a process of its own against a
//     fresh vortan-sim with the same pacing, as wall time and as a ratio to the wire time and
//     waits that run 1 counted;
//  4. through the USB path on the fake FTDI driver's latency model (in-process simulator on a
//     fake clock, box times switched off as well), with the chip's latency timer at 16 ms and 1 ms;
//  5. the same chip as a COM port behind the kernel's USB-serial driver, timer at 16 ms (the
//     default) and 1 ms (what the termios device asks for).
// Usage: vortan-prog-bench --sim PATH [--cli PATH] [--short]
// --short: one round of a 2 KiB image, to prove that the benchmark still works.
#include "BareClient.h"
#include "BenchDevices.h"
#include "SimProcess.h"
#include "config/Catalogue.h"
#include "port/FakeFtdiDriver.h"
#include "port/backends/TermiosSerialDevice.h"
#include "programming/Prog.h"
#include "programming/ProgRun.h"
#include "sim/SimLink.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace vortan::bench {
namespace {

constexpr int32_t FULL_IMAGE_BYTES = 32768;
constexpr int32_t SHORT_IMAGE_BYTES = 2048;
const ProgChoices RUN{.ReloadFile = false, .Erase = true, .Verify = true, .SetLock = false, .Reset = true};

// Marks the start of the write and of the verify by their status texts.
class PhaseView final : public ProgView {
  public:
    std::function<void(const std::string&)> OnStatus;
    void Status(const std::string& Text, bool) override { OnStatus(Text); }
    void Range(int32_t, int32_t) override {}
    void Position(int32_t) override {}
    void ProcessEvents() override {}
    bool CancelRequested() override { return false; }
    void ShowCancel(bool) override {}
    void ErrorBox(const std::string& Text) override { std::fprintf(stderr, "%s\n", Text.c_str()); }
    void LoadFailed(const std::string&) override {}
    void ShowAvrData() override {}
};

template <typename Put> void ImageBytes(int32_t Count, Put Byte) {
    uint32_t X = 12345;
    for (int32_t A = 0; A < Count; ++A) {
        X = X * 1103515245U + 12345U;
        Byte(A, static_cast<int32_t>(X >> 24));
    }
}

void FillImage(MemImage& Mem, int32_t Count) {
    Mem.InitMemRout();
    ImageBytes(Count, [&Mem](int32_t A, int32_t B) { Mem.WriteByte(A, B); });
}

// What the link has done so far: bytes both ways, replies read, fixed waits, how late the
// simulator sent its replies, the CPU time of the thread that held the conversation, and the
// steps of the recorded conversation. CPU time is what a busy machine changes least.
struct Tally {
    int64_t Bytes = 0;
    int64_t Replies = 0;
    double WaitS = 0;
    double SimLateS = 0;
    double CpuS = 0;
    std::size_t Steps = 0;
};

double ThreadCpuS() {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) / 1e9;
}
struct Phase {
    double Seconds = 0;
    Tally Done;
};
struct Result {
    bool Ok = false;
    std::string Last; // the run's last status
    Phase Write, Verify, Total;
    // Where the write and the verify begin in the recorded conversation, and where it ends.
    std::size_t WriteAt = 0, VerifyAt = 0, EndAt = 0;
};

Tally operator-(const Tally& A, const Tally& B) {
    return {A.Bytes - B.Bytes,       A.Replies - B.Replies, A.WaitS - B.WaitS,
            A.SimLateS - B.SimLateS, A.CpuS - B.CpuS,       A.Steps - B.Steps};
}

// Runs the programming run, splitting time and tallies at the write and verify statuses.
template <typename Now, typename Count> Result Measure(AvrJob& J, Now NowS, Count Counted) {
    Result R;
    double T0 = NowS(), TW = 0, TV = 0;
    Tally C0 = Counted(), CW, CV;
    PhaseView V;
    V.OnStatus = [&](const std::string& Text) {
        if (Text.rfind("Programmieren l", 0) == 0) TW = NowS(), CW = Counted();
        if (Text.rfind("Daten pr", 0) == 0) TV = NowS(), CV = Counted();
        R.Last = Text;
    };
    R.Ok = RunProgAvr(J, RUN, V).Done();
    const double T1 = NowS();
    const Tally C1 = Counted();
    R.Write = {TV - TW, CV - CW};
    R.Verify = {T1 - TV, C1 - CV};
    R.Total = {T1 - T0, C1 - C0};
    R.WriteAt = CW.Steps;
    R.VerifyAt = CV.Steps;
    R.EndAt = C1.Steps;
    return R;
}

double Wire(int64_t Bytes) {
    return static_cast<double>(Bytes) * 10.0 / 115200.0;
}

double PerReplyUs(const Phase& P, double Seconds) {
    return P.Done.Replies > 0 ? Seconds * 1e6 / static_cast<double>(P.Done.Replies) : 0;
}

// Wall time over what the wire and the fixed waits take, per reply waited for; then the part of
// it that the simulator was late, and what remains.
double RestUs(const Phase& P) {
    return PerReplyUs(P, P.Seconds - Wire(P.Done.Bytes) - P.Done.WaitS - P.Done.SimLateS);
}

void PrintPhase(const char* Name, const Phase& P) {
    const double Ideal = Wire(P.Done.Bytes) + P.Done.WaitS;
    std::printf("  %-6s %7.2f s  wire %6.2f s + waits %5.2f s  x%5.2f  %6lld replies, %+6.1f us each", Name,
                P.Seconds, Wire(P.Done.Bytes), P.Done.WaitS, P.Seconds / Ideal,
                static_cast<long long>(P.Done.Replies), PerReplyUs(P, P.Seconds - Ideal));
    // Over the pty: the simulator's lateness, the remainder, and the thread's CPU time.
    if (P.Done.CpuS > 0)
        std::printf(", sim late %5.1f, rest %+6.1f, cpu %5.1f", PerReplyUs(P, P.Done.SimLateS), RestUs(P),
                    PerReplyUs(P, P.Done.CpuS));
    std::printf("\n");
}

// False when the run failed.
bool Print(const char* Name, const Result& R) {
    if (!R.Ok) {
        std::printf("%s: failed: %s\n", Name, R.Last.c_str());
        return false;
    }
    std::printf("%s: run %.2f s\n", Name, R.Total.Seconds);
    PrintPhase("write", R.Write);
    PrintPhase("verify", R.Verify);
    return true;
}

double SimLateS(SimProcess& Box) {
    return static_cast<double>(Box.LatenessSoFar().TotalUs) / 1e6;
}

// The program's run over the pty, its conversation recorded into Log.
Result OverPty(SimProcess& Box, Conversation& Log, int32_t ImageSize) {
    TermiosSerialDevice Dev;
    RecordingDevice Rec(Dev, Log);
    Stack St(Rec, Box.PtyPath());
    St.Clk.OnSleep = [&Log](int64_t Ms) {
        Log.push_back({ConversationStep::Sleep, {}, static_cast<int32_t>(Ms), 0});
    };
    St.S.ProzTyp = ATMEGA32;
    MemImage Mem;
    FillImage(Mem, ImageSize);
    const ProgramFolder Folder{std::filesystem::temp_directory_path()};
    LinkSession Link(St.P);
    AvrJob J(Link, Mem, St.S, Folder);
    const auto Start = std::chrono::steady_clock::now();
    return Measure(
        J, [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(); },
        [&] {
            return Tally{St.Count.Out + St.Count.In,
                         St.Count.In,
                         static_cast<double>(St.Clk.WaitedMs) / 1000,
                         SimLateS(Box),
                         ThreadCpuS(),
                         Log.size()};
        });
}

// What steps [From, To) of the conversation exchange: the same tally the program's run counts.
Tally Counted(const Conversation& C, std::size_t From, std::size_t To) {
    Tally T;
    for (std::size_t I = From; I < To; ++I) {
        const ConversationStep& S = C[I];
        if (S.What == ConversationStep::Write) T.Bytes += static_cast<int64_t>(S.Bytes.size());
        if (S.What == ConversationStep::Read && S.Value >= 0) ++T.Bytes, ++T.Replies;
        if (S.What == ConversationStep::Sleep) T.WaitS += S.Value / 1000.0;
    }
    return T;
}

// The bare client holding the program's conversation again on the same simulator, phase by phase.
Result Bare(SimProcess& Box, const Conversation& C, const Result& Prog) {
    Result R;
    if (!Prog.Ok) return R;
    const int Fd = OpenBare(Box.PtyPath());
    if (Fd < 0) return R;
    using Clk = std::chrono::steady_clock;
    const auto Hold = [&](std::size_t From, std::size_t To, Phase& P) {
        const double L0 = SimLateS(Box);
        const double Cpu0 = ThreadCpuS();
        const auto T0 = Clk::now();
        const bool Ok = HoldAgain(Fd, C, From, To);
        P.Seconds = std::chrono::duration<double>(Clk::now() - T0).count();
        P.Done = Counted(C, From, To);
        P.Done.CpuS = ThreadCpuS() - Cpu0;
        P.Done.SimLateS = SimLateS(Box) - L0;
        return Ok;
    };
    Phase Before;
    R.Ok = Hold(0, Prog.WriteAt, Before) && Hold(Prog.WriteAt, Prog.VerifyAt, R.Write) &&
           Hold(Prog.VerifyAt, Prog.EndAt, R.Verify);
    R.Total.Seconds = Before.Seconds + R.Write.Seconds + R.Verify.Seconds;
    R.Last = R.Ok ? "" : "the box answered the bare client otherwise than the program";
    close(Fd);
    return R;
}

// The program's remainder and CPU time per reply beyond the bare client's, per phase, in one round.
struct Beyond {
    double WriteUs = 0, VerifyUs = 0, WriteCpuUs = 0, VerifyCpuUs = 0;
};

double CpuUs(const Phase& P) {
    return PerReplyUs(P, P.Done.CpuS);
}

Beyond BeyondBare(const Result& Prog, const Result& Floor) {
    return {RestUs(Prog.Write) - RestUs(Floor.Write), RestUs(Prog.Verify) - RestUs(Floor.Verify),
            CpuUs(Prog.Write) - CpuUs(Floor.Write), CpuUs(Prog.Verify) - CpuUs(Floor.Verify)};
}

double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

bool PrintBeyondBare(const std::vector<Beyond>& Rounds, int Wanted) {
    if (static_cast<int>(Rounds.size()) < Wanted) {
        std::printf("program beyond the bare client: no figure, a run failed\n");
        return false;
    }
    std::vector<double> W, V, WC, VC;
    for (const Beyond& B : Rounds) {
        W.push_back(B.WriteUs), V.push_back(B.VerifyUs);
        WC.push_back(B.WriteCpuUs), VC.push_back(B.VerifyCpuUs);
    }
    std::printf("program beyond the bare client, per reply, median of %d rounds:\n"
                "  wall (rest): write %+6.1f us, verify %+6.1f us\n"
                "  cpu:         write %+6.1f us, verify %+6.1f us\n",
                Wanted, Median(W), Median(V), Median(WC), Median(VC));
    return true;
}

// Wall seconds of one vortan-cli run of the same job against a fresh simulator; negative when
// the run did not end with exit status 0.
double CliOverPty(const std::string& Sim, const std::string& Cli, int32_t ImageSize) {
    SimProcess Box;
    if (!Box.Start(Sim, {"--target", "23", "--baud", "115200", "--no-delays"})) return -1;
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / "vortan-prog-bench-cli";
    std::filesystem::create_directories(Dir);
    const std::string File = (Dir / "image.bin").string();
    {
        std::ofstream Out(File, std::ios::binary);
        ImageBytes(ImageSize, [&Out](int32_t, int32_t B) { Out.put(static_cast<char>(B)); });
    }
    std::vector<std::string> Args = {Cli,       "--folder", Dir.string(), "--port", Box.PtyPath(),
                                     "program", File,       "--format",   "bin",    "--proc",
                                     "23",      "--verify", "--no-lock"};
    std::vector<char*> Argv;
    for (auto& A : Args)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    const auto Start = std::chrono::steady_clock::now();
    pid_t Pid = -1;
    int Raw = 0;
    // Its message would only break up the table.
    posix_spawn_file_actions_t Quiet;
    posix_spawn_file_actions_init(&Quiet);
    posix_spawn_file_actions_addopen(&Quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const bool Spawned = posix_spawn(&Pid, Cli.c_str(), &Quiet, nullptr, Argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&Quiet);
    if (!Spawned || waitpid(Pid, &Raw, 0) != Pid) return -1;
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    std::filesystem::remove_all(Dir);
    return WIFEXITED(Raw) && WEXITSTATUS(Raw) == 0 ? Seconds : -1;
}

bool PrintCli(double Seconds, const Result& InProcess) {
    if (Seconds < 0) {
        std::printf("vortan-cli over the pty: failed\n");
        return false;
    }
    // The ratio is to what the in-process run exchanged; a failed run counted only part of it.
    if (!InProcess.Ok) {
        std::printf("vortan-cli over the pty: run %.2f s; no ratio, the in-process run failed: %s\n", Seconds,
                    InProcess.Last.c_str());
        return false;
    }
    const double Ideal = Wire(InProcess.Total.Done.Bytes) + InProcess.Total.Done.WaitS;
    std::printf(
        "vortan-cli over the pty: run %.2f s (process start to exit)  x%5.2f of wire %.2f s + waits %.2f s\n",
        Seconds, Seconds / Ideal, Wire(InProcess.Total.Done.Bytes), InProcess.Total.Done.WaitS);
    return true;
}

// The run on a model, where every wait is clock time, the chip's latency included: it counts
// against the wire. AfterOpen sets what the open of the link would have set otherwise.
Result OnModel(FakeClock& Clk, ComRt& Com, const CountingDevice& Count, int32_t ImageSize,
               const std::function<void()>& AfterOpen) {
    Settings S;
    S.ProzTyp = ATMEGA32;
    Progrout P{Com, S};
    LinkSession Link(P);
    AfterOpen();
    MemImage Mem;
    FillImage(Mem, ImageSize);
    const ProgramFolder Folder{std::filesystem::temp_directory_path()};
    AvrJob J(Link, Mem, S, Folder);
    return Measure(
        J, [&] { return static_cast<double>(Clk.NowMs()) / 1000.0; },
        [&] {
            return Tally{Count.Out + Count.In, Count.In, 0};
        });
}

// The in-process simulator, box times switched off, with its bytes counted.
struct ModelBox {
    explicit ModelBox(FakeClock& Clk) : Box(Clk, Quick()), Count(Box) { Box.Open("model", 115200); }
    static sim::SimOptions Quick() {
        sim::SimOptions O;
        O.NoDelays = true;
        return O;
    }
    sim::SimLink Box;
    CountingDevice Count;
};

Result OverUsbModel(uint8_t LatencyMs, int32_t ImageSize) {
    FakeClock Clk;
    ModelBox Box(Clk);
    FakeFtdiDriver Ftdi{Clk};
    Ftdi.ModelLatency = true;
    Ftdi.Devices = {{"VORTAN", &Box.Count}};
    D2XXUnit Usb{Ftdi};
    OnePort NoPorts("");
    sim::SimLink NoSerial(Clk);
    ComRt Com{NoSerial, Usb, Clk, NoPorts, nullptr};
    Com.CreateCom();
    // The open sets the program's 1 ms; the timer under test is put back over it.
    return OnModel(Clk, Com, Box.Count, ImageSize, [&] { Ftdi.SetLatencyTimer(LatencyMs); });
}

// The same chip as a COM port through the kernel's driver (ttyUSB), the program's serial path.
Result OverKernelModel(uint8_t LatencyMs, int32_t ImageSize) {
    FakeClock Clk;
    ModelBox Box(Clk);
    KernelAdapterModel Tty(Clk, Box.Count, LatencyMs);
    FakeFtdiDriver NoUsb{Clk};
    D2XXUnit Usb{NoUsb};
    OnePort Port("/dev/ttyUSB0");
    ComRt Com{Tty, Usb, Clk, Port, nullptr};
    Com.CreateCom();
    return OnModel(Clk, Com, Box.Count, ImageSize, [] {});
}

// The runs over the pty wait for the box hundreds of thousands of times; at real-time priority
// (as the simulator runs) what else the machine does delays those wake-ups the least, for the
// program and the bare client alike. The spawned vortan-cli inherits it.
void RunInRealTime() {
    sched_param P{};
    P.sched_priority = 5; // below the simulator's, which must answer first
    if (sched_setscheduler(0, SCHED_FIFO, &P) != 0)
        std::printf("(no real-time priority: the figures carry the machine's other load)\n");
}

} // namespace
} // namespace vortan::bench

int main(int argc, char** argv) {
    using namespace vortan::bench;
    std::string Sim, Cli;
    int32_t ImageSize = FULL_IMAGE_BYTES;
    // The program and the bare client take turns on one simulator, so that whatever else the
    // machine does weighs on both alike; the figure is the median of the rounds' differences.
    int Rounds = 3;
    bool Usage = false;
    for (int I = 1; I < argc; ++I) {
        const std::string A = argv[I];
        if (A == "--short")
            Rounds = 1, ImageSize = SHORT_IMAGE_BYTES;
        else if (A == "--sim" && I + 1 < argc)
            Sim = argv[++I];
        else if (A == "--cli" && I + 1 < argc)
            Cli = argv[++I];
        else
            Usage = true;
    }
    if (Sim.empty() || Usage) {
        std::fprintf(stderr, "usage: %s --sim PATH [--cli PATH] [--short]\n", argv[0]);
        return 2;
    }
    RunInRealTime();
    std::printf(
        "%d KiB ATmega32 image: erase, page write, verify (times per phase; wire = 10 bit times per byte\n"
        "exchanged at 115200 baud; avrdude with an STK500 for 32 KiB: 12.3 s write, 11.3 s verify)\n",
        ImageSize / 1024);
    Result Pty;
    std::vector<Beyond> Done;
    bool Ok = true;
    {
        SimProcess Box;
        const bool Started = Box.Start(Sim, {"--target", "23", "--baud", "115200", "--no-delays"});
        for (int Round = 1; Started && Round <= Rounds; ++Round) {
            Conversation Log;
            const Result Prog = OverPty(Box, Log, ImageSize);
            const Result Floor = Bare(Box, Log, Prog);
            std::printf("round %d of %d\n", Round, Rounds);
            Ok = Print("pty, termios device", Prog) && Ok;
            Ok = Print("pty, bare client holding the same conversation", Floor) && Ok;
            if (Round == 1 || !Prog.Ok) Pty = Prog;
            if (!Prog.Ok || !Floor.Ok) break;
            Done.push_back(BeyondBare(Prog, Floor));
        }
        if (!Started) Ok = Print("pty, termios device", Pty) && Ok;
    }
    Ok = PrintBeyondBare(Done, Rounds) && Ok;
    if (!Cli.empty()) Ok = PrintCli(CliOverPty(Sim, Cli, ImageSize), Pty) && Ok;
    Ok = Print("USB model, 16 ms timer", OverUsbModel(16, ImageSize)) && Ok;
    Ok = Print("USB model, 1 ms timer", OverUsbModel(1, ImageSize)) && Ok;
    Ok = Print("kernel adapter model (ttyUSB), 16 ms timer", OverKernelModel(16, ImageSize)) && Ok;
    Ok = Print("kernel adapter model (ttyUSB), 1 ms timer", OverKernelModel(1, ImageSize)) && Ok;
    return Ok ? 0 : 1;
}
