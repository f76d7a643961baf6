// Storage benchmark:
//  1. a 523000-byte image (every block carries data; 16000 bytes with --short) written into a slot
//     of vortan-sim paced like a UART at 115200 baud, as a ratio to the wire time of the bytes
//     exchanged plus the fixed waits of the transfer (the box's own erase and check times are
//     switched off), and what is left over per reply the transfer waited for;
//  2. the viewer's first screen of a full 16 MiB file image: the dump and the paint of the lines in view.
// Usage: vortan-storage-bench --sim PATH [--runs N] [--short]
// --short: a small image and one viewer run, to prove that the benchmark still works.
#include "BenchDevices.h"
#include "SimProcess.h"
#include "app/AppWindows.h"
#include "port/FakeFtdiDriver.h"
#include "port/backends/QtSerialDevice.h"
#include "port/backends/TermiosSerialDevice.h"
#include "session/AppState.h"
#include "storage/FlSave.h"
#include "ui/Dialogs.h"
#include "viewer/ui/DumpView.h"
#include "viewer/ui/TShowRom.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace vortan::bench {
namespace {

using Steady = std::chrono::steady_clock;

constexpr int32_t FULL_IMAGE_STOP = 523000;
constexpr int32_t SHORT_IMAGE_STOP = 16000;

// The window's share of a transfer: events run at every progress step.
struct EventsOnly final : Progress {
    void Status(const std::string&, bool) override {}
    void Range(int32_t, int32_t) override {}
    void Position(int32_t) override {}
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    bool CancelRequested() override { return false; }
};

struct TransferFigures {
    bool Ok = false;
    double WallS = 0;
    double WireS = 0;
    double WaitS = 0;
    int64_t Replies = 0;
};

TransferFigures Transfer(const std::string& Sim, SerialDevice& Dev, int32_t ImageStop) {
    TransferFigures F;
    SimProcess Box;
    if (!Box.Start(Sim, {"--baud", "115200", "--no-delays"})) return F;
    Stack St(Dev, Box.PtyPath());
    if (!St.P.TestProgrammerReady()) return F;
    auto Mem = std::make_unique<MemImage>();
    for (int32_t A = 0; A <= ImageStop; ++A)
        Mem->WriteByte(A, A % 251);
    EventsOnly Events;
    int32_t PB = 1;
    const int64_t Out0 = St.Count.Out, In0 = St.Count.In, Wait0 = St.Clk.WaitedMs;
    const auto T = Steady::now();
    LinkSession Link(St.P);
    F.Ok = SendVortan(Link, *Mem, St.S, 1, Events, PB);
    F.WallS = std::chrono::duration<double>(Steady::now() - T).count();
    F.WireS = static_cast<double>(St.Count.Out - Out0 + St.Count.In - In0) * 10.0 / 115200.0;
    F.WaitS = static_cast<double>(St.Clk.WaitedMs - Wait0) / 1000.0;
    F.Replies = St.Count.In - In0;
    return F;
}

// Median time from the click on "Einlesen" to the painted first screen of a 16 MiB image.
double FirstScreenMs(const std::string& Folder, int Runs) {
    QtSerialDevice NoDevice;
    Stack St(NoDevice, "no-device");
    AppState State(ProgramFolder{Folder}, St.Com);
    QtDialogs Dlg;
    AppWindows Win(State, Dlg);
    // After the windows: their start-up clears the image.
    for (int32_t A = 0; A <= MAXRAMMEM; A += 4096)
        State.Mem.WriteByte(A, A >> 12);
    State.Mem.MemStopAdr = MAXRAMMEM;
    TShowRom& View = *Win.ShowRom;
    View.show();
    View.RB4->setChecked(true);
    std::vector<double> Ms;
    for (int R = 0; R < Runs; ++R) {
        const auto T = Steady::now();
        View.Btn_Einlesen->click();
        View.RomWin->viewport()->repaint();
        Ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - T).count());
    }
    std::nth_element(Ms.begin(), Ms.begin() + Ms.size() / 2, Ms.end());
    return View.RomWin->LineCount() == 3 + (MAXRAMMEM + 1) / 16 ? Ms[Ms.size() / 2] : -1;
}

double LoadAverage() {
    std::FILE* F = std::fopen("/proc/loadavg", "r");
    double L = -1;
    if (F) {
        if (std::fscanf(F, "%lf", &L) != 1) L = -1;
        std::fclose(F);
    }
    return L;
}

} // namespace
} // namespace vortan::bench

int main(int argc, char** argv) {
    using namespace vortan;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    std::string Sim;
    int Runs = 5;
    int32_t ImageStop = bench::FULL_IMAGE_STOP;
    bool Usage = false;
    for (int I = 1; I < argc; ++I) {
        const std::string A = argv[I];
        if (A == "--short")
            Runs = 1, ImageStop = bench::SHORT_IMAGE_STOP;
        else if (A == "--sim" && I + 1 < argc)
            Sim = argv[++I];
        else if (A == "--runs" && I + 1 < argc)
            Runs = std::max(1, std::atoi(argv[++I]));
        else
            Usage = true;
    }
    if (Sim.empty() || Usage) {
        std::fprintf(stderr, "usage: %s --sim PATH [--runs N] [--short]\n", argv[0]);
        return 2;
    }
    // The program's serial device, and the plain termios one beside it.
    QtSerialDevice Qt;
    TermiosSerialDevice Termios;
    const std::pair<const char*, SerialDevice*> Devices[] = {{"QSerialPort", &Qt}, {"termios", &Termios}};
    for (const auto& [Name, Dev] : Devices) {
        const auto T = bench::Transfer(Sim, *Dev, ImageStop);
        if (!T.Ok) {
            std::printf("%s: transfer failed (no simulator, no box answer or a refused block)\n", Name);
            return 1;
        }
        const double Ideal = T.WireS + T.WaitS;
        std::printf("%-11s slot transfer of %d bytes at 115200 baud: %.2f s wall, %.2f s wire + %.2f s fixed "
                    "waits, ratio %.3f (goal <= 1.10); %lld replies, %+.1f us each\n",
                    Name, ImageStop, T.WallS, T.WireS, T.WaitS, T.WallS / Ideal,
                    static_cast<long long>(T.Replies),
                    (T.WallS - Ideal) * 1e6 / static_cast<double>(T.Replies));
    }
    const double Ms = bench::FirstScreenMs(QCoreApplication::applicationDirPath().toStdString(), Runs);
    if (Ms < 0) {
        std::printf("viewer: wrong line count\n");
        return 1;
    }
    std::printf("viewer first screen of a 16 MiB image: %.1f ms median of %d (goal < 100 ms)\n", Ms, Runs);
    std::printf("(load average %.2f)\n", bench::LoadAverage());
    return 0;
}
