// Programming benchmark: a 32 KiB ATmega32 image written and verified by the programming run
//  1. through the production serial device against vortan-sim paced at 115200 baud on a pty,
//     as wall time and as a ratio to the wire time of the bytes exchanged (10 bit times each);
//  2. through the USB path on the fake FTDI driver's latency model (in-process simulator on a
//     fake clock), with the chip's latency timer at 16 ms and at 1 ms.
// Usage: vortan-prog-bench --sim PATH
#include "BenchDevices.h"
#include "SimProcess.h"
#include "config/Catalogue.h"
#include "port/FakeFtdiDriver.h"
#include "port/backends/QtSerialDevice.h"
#include "programming/Prog.h"
#include "sim/SimLink.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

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

void FillImage(MemImage& Mem) {
    Mem.InitMemRout();
    uint32_t X = 12345;
    for (int32_t A = 0; A < IMAGE_BYTES; ++A) {
        X = X * 1103515245U + 12345U;
        Mem.WriteByte(A, static_cast<int32_t>(X >> 24));
    }
}

struct Phase {
    double Seconds = 0;
    int64_t Bytes = 0;
};
struct Result {
    bool Ok = false;
    std::string Last; // the run's last status
    Phase Write, Verify, Total;
};

// Runs the programming run, splitting time and bytes at the write and verify statuses.
template <typename Now, typename Bytes> Result Measure(AvrJob& J, Now NowS, Bytes Count) {
    Result R;
    double T0 = NowS(), TW = 0, TV = 0;
    int64_t B0 = Count(), BW = 0, BV = 0;
    PhaseView V;
    V.OnStatus = [&](const std::string& Text) {
        if (Text.rfind("Programmieren l", 0) == 0) TW = NowS(), BW = Count();
        if (Text.rfind("Daten pr", 0) == 0) TV = NowS(), BV = Count();
        R.Last = Text;
    };
    R.Ok = RunProgAvr(J, RUN, V);
    const double T1 = NowS();
    const int64_t B1 = Count();
    R.Write = {TV - TW, BV - BW};
    R.Verify = {T1 - TV, B1 - BV};
    R.Total = {T1 - T0, B1 - B0};
    return R;
}

double Wire(int64_t Bytes) {
    return static_cast<double>(Bytes) * 10.0 / 115200.0;
}

void Print(const char* Name, const Result& R) {
    if (!R.Ok) {
        std::printf("%-22s failed: %s\n", Name, R.Last.c_str());
        return;
    }
    std::printf(
        "%-22s write %7.2f s (wire %6.2f s, x%5.2f)  verify %7.2f s (wire %6.2f s, x%5.2f)  run %7.2f s\n",
        Name, R.Write.Seconds, Wire(R.Write.Bytes), R.Write.Seconds / Wire(R.Write.Bytes), R.Verify.Seconds,
        Wire(R.Verify.Bytes), R.Verify.Seconds / Wire(R.Verify.Bytes), R.Total.Seconds);
}

Result OverPty(const std::string& Sim) {
    SimProcess Box;
    if (!Box.Start(Sim, {"--target", "23", "--baud", "115200"})) return {};
    QtSerialDevice Dev;
    CountingDevice Count(Dev);
    SteadyClock Clk;
    FakeFtdiDriver NoUsb{Clk};
    D2XXUnit Usb{NoUsb};
    OnePort Ports(Box.PtyPath());
    ComRt Com{Count, Usb, Clk, Ports, nullptr};
    Com.CreateCom();
    Settings S;
    S.ProzTyp = ATMEGA32;
    Progrout P{Com, S};
    MemImage Mem;
    FillImage(Mem);
    const ProgramFolder Folder{std::filesystem::temp_directory_path()};
    AvrJob J{Com, P, Mem, S, Folder};
    const auto Start = std::chrono::steady_clock::now();
    return Measure(
        J, [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(); },
        [&] { return Count.Out + Count.In; });
}

Result OverUsbModel(uint8_t LatencyMs) {
    FakeClock Clk;
    sim::SimLink Box(Clk, sim::SimOptions{});
    CountingDevice Count(Box);
    FakeFtdiDriver Ftdi{Clk};
    Ftdi.ModelLatency = true;
    Ftdi.Devices = {{"VORTAN", &Count}};
    Box.Open("usb", 115200);
    D2XXUnit Usb{Ftdi};
    OnePort NoPorts("");
    sim::SimLink NoSerial(Clk);
    ComRt Com{NoSerial, Usb, Clk, NoPorts, nullptr};
    Com.CreateCom();
    Settings S;
    S.ProzTyp = ATMEGA32;
    Com.OpenCom(S.AktPort, S.Baud);
    // The USB link stays open from here on; the timer is set as the chip would have it.
    Ftdi.SetLatencyTimer(LatencyMs);
    Progrout P{Com, S};
    MemImage Mem;
    FillImage(Mem);
    const ProgramFolder Folder{std::filesystem::temp_directory_path()};
    AvrJob J{Com, P, Mem, S, Folder};
    return Measure(
        J, [&] { return static_cast<double>(Clk.NowMs()) / 1000.0; }, [&] { return Count.Out + Count.In; });
}

} // namespace
} // namespace vortan::bench

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    if (argc != 3 || std::string(argv[1]) != "--sim") {
        std::fprintf(stderr, "usage: %s --sim PATH\n", argv[0]);
        return 2;
    }
    using namespace vortan::bench;
    std::printf(
        "32 KiB ATmega32 image: erase, page write, verify (times per phase; wire = 10 bit times per byte\n"
        "exchanged at 115200 baud; avrdude with an STK500 for 32 KiB: 12.3 s write, 11.3 s verify)\n");
    const Result Pty = OverPty(argv[2]);
    Print("pty, QSerialPort", Pty);
    Print("USB model, 16 ms timer", OverUsbModel(16));
    Print("USB model, 1 ms timer", OverUsbModel(1));
    return Pty.Ok ? 0 : 1;
}
