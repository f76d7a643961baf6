// Programming benchmark: a 32 KiB ATmega32 image written and verified by the programming run
//  1. through the program's serial device against vortan-sim paced at 115200 baud on a pty, as
//     wall time and as a ratio to the wire time of the bytes exchanged (10 bit times each) plus
//     the run's fixed waits; the box's own page-write and erase times are switched off, and what
//     is left over is shown per reply the run waited for;
//  2. the same run by vortan-cli (program --verify --no-lock) as a process of its own against a
//     fresh vortan-sim with the same pacing, as wall time and as a ratio to the wire time and
//     waits that run 1 counted;
//  3. through the USB path on the fake FTDI driver's latency model (in-process simulator on a
//     fake clock, box times switched off as well), with the chip's latency timer at 16 ms and 1 ms;
//  4. the same chip as a COM port behind the kernel's USB-serial driver, timer at 16 ms (the
//     default) and 1 ms (what the termios device asks for).
// Usage: vortan-prog-bench --sim PATH [--cli PATH]
#include "BenchDevices.h"
#include "SimProcess.h"
#include "config/Catalogue.h"
#include "port/FakeFtdiDriver.h"
#include "port/backends/TermiosSerialDevice.h"
#include "programming/Prog.h"
#include "sim/SimLink.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vortan::bench {
namespace {

constexpr int32_t IMAGE_BYTES = 32768;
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

template <typename Put> void ImageBytes(Put Byte) {
    uint32_t X = 12345;
    for (int32_t A = 0; A < IMAGE_BYTES; ++A) {
        X = X * 1103515245U + 12345U;
        Byte(A, static_cast<int32_t>(X >> 24));
    }
}

void FillImage(MemImage& Mem) {
    Mem.InitMemRout();
    ImageBytes([&Mem](int32_t A, int32_t B) { Mem.WriteByte(A, B); });
}

// What the link has done so far: bytes both ways, replies read, fixed waits.
struct Tally {
    int64_t Bytes = 0;
    int64_t Replies = 0;
    double WaitS = 0;
};
struct Phase {
    double Seconds = 0;
    Tally Done;
};
struct Result {
    bool Ok = false;
    std::string Last; // the run's last status
    Phase Write, Verify, Total;
};

Tally operator-(const Tally& A, const Tally& B) {
    return {A.Bytes - B.Bytes, A.Replies - B.Replies, A.WaitS - B.WaitS};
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
    return R;
}

double Wire(int64_t Bytes) {
    return static_cast<double>(Bytes) * 10.0 / 115200.0;
}

// Wall time over what the wire and the fixed waits take; the rest, per reply waited for.
void PrintPhase(const char* Name, const Phase& P) {
    const double Ideal = Wire(P.Done.Bytes) + P.Done.WaitS;
    const double RestUs =
        P.Done.Replies > 0 ? (P.Seconds - Ideal) * 1e6 / static_cast<double>(P.Done.Replies) : 0;
    std::printf("  %-6s %7.2f s  wire %6.2f s + waits %5.2f s  x%5.2f  %6lld replies, %+6.1f us each\n", Name,
                P.Seconds, Wire(P.Done.Bytes), P.Done.WaitS, P.Seconds / Ideal,
                static_cast<long long>(P.Done.Replies), RestUs);
}

void Print(const char* Name, const Result& R) {
    if (!R.Ok) {
        std::printf("%s: failed: %s\n", Name, R.Last.c_str());
        return;
    }
    std::printf("%s: run %.2f s\n", Name, R.Total.Seconds);
    PrintPhase("write", R.Write);
    PrintPhase("verify", R.Verify);
}

Result OverPty(const std::string& Sim) {
    SimProcess Box;
    if (!Box.Start(Sim, {"--target", "23", "--baud", "115200", "--no-delays"})) return {};
    TermiosSerialDevice Dev;
    Stack St(Dev, Box.PtyPath());
    St.S.ProzTyp = ATMEGA32;
    MemImage Mem;
    FillImage(Mem);
    const ProgramFolder Folder{std::filesystem::temp_directory_path()};
    LinkSession Link(St.P);
    AvrJob J(Link, Mem, St.S, Folder);
    const auto Start = std::chrono::steady_clock::now();
    return Measure(
        J, [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(); },
        [&] {
            return Tally{St.Count.Out + St.Count.In, St.Count.In,
                         static_cast<double>(St.Clk.WaitedMs) / 1000};
        });
}

// Wall seconds of one vortan-cli run of the same job against a fresh simulator; negative when
// the run did not end with exit status 0.
double CliOverPty(const std::string& Sim, const std::string& Cli) {
    SimProcess Box;
    if (!Box.Start(Sim, {"--target", "23", "--baud", "115200", "--no-delays"})) return -1;
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / "vortan-prog-bench-cli";
    std::filesystem::create_directories(Dir);
    const std::string File = (Dir / "image.bin").string();
    {
        std::ofstream Out(File, std::ios::binary);
        ImageBytes([&Out](int32_t, int32_t B) { Out.put(static_cast<char>(B)); });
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

void PrintCli(double Seconds, const Result& InProcess) {
    if (Seconds < 0) {
        std::printf("vortan-cli over the pty: failed\n");
        return;
    }
    const double Ideal = Wire(InProcess.Total.Done.Bytes) + InProcess.Total.Done.WaitS;
    std::printf(
        "vortan-cli over the pty: run %.2f s (process start to exit)  x%5.2f of wire %.2f s + waits %.2f s\n",
        Seconds, Seconds / Ideal, Wire(InProcess.Total.Done.Bytes), InProcess.Total.Done.WaitS);
}

// The run on a model, where every wait is clock time, the chip's latency included: it counts
// against the wire. AfterOpen sets what the open of the link would have set otherwise.
Result OnModel(FakeClock& Clk, ComRt& Com, const CountingDevice& Count,
               const std::function<void()>& AfterOpen) {
    Settings S;
    S.ProzTyp = ATMEGA32;
    Progrout P{Com, S};
    LinkSession Link(P);
    AfterOpen();
    MemImage Mem;
    FillImage(Mem);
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

Result OverUsbModel(uint8_t LatencyMs) {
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
    return OnModel(Clk, Com, Box.Count, [&] { Ftdi.SetLatencyTimer(LatencyMs); });
}

// The same chip as a COM port through the kernel's driver (ttyUSB), the program's serial path.
Result OverKernelModel(uint8_t LatencyMs) {
    FakeClock Clk;
    ModelBox Box(Clk);
    KernelAdapterModel Tty(Clk, Box.Count, LatencyMs);
    FakeFtdiDriver NoUsb{Clk};
    D2XXUnit Usb{NoUsb};
    OnePort Port("/dev/ttyUSB0");
    ComRt Com{Tty, Usb, Clk, Port, nullptr};
    Com.CreateCom();
    return OnModel(Clk, Com, Box.Count, [] {});
}

} // namespace
} // namespace vortan::bench

int main(int argc, char** argv) {
    const bool WithCli = argc == 5 && std::string(argv[3]) == "--cli";
    if ((argc != 3 && !WithCli) || std::string(argv[1]) != "--sim") {
        std::fprintf(stderr, "usage: %s --sim PATH [--cli PATH]\n", argv[0]);
        return 2;
    }
    using namespace vortan::bench;
    std::printf(
        "32 KiB ATmega32 image: erase, page write, verify (times per phase; wire = 10 bit times per byte\n"
        "exchanged at 115200 baud; avrdude with an STK500 for 32 KiB: 12.3 s write, 11.3 s verify)\n");
    const Result Pty = OverPty(argv[2]);
    Print("pty, termios device", Pty);
    if (WithCli) PrintCli(CliOverPty(argv[2], argv[4]), Pty);
    Print("USB model, 16 ms timer", OverUsbModel(16));
    Print("USB model, 1 ms timer", OverUsbModel(1));
    Print("kernel adapter model (ttyUSB), 16 ms timer", OverKernelModel(16));
    Print("kernel adapter model (ttyUSB), 1 ms timer", OverKernelModel(1));
    return Pty.Ok ? 0 : 1;
}
