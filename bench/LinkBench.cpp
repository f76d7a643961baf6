// Link benchmark: the production serial devices against the simulator over a pty.
//  1. per-byte request/reply: median time of an identify byte and its one-byte answer (unpaced),
//     beside the same against a bare echo on a pty: what the terminal alone costs;
//  2. 4096 page loads against a simulator paced like a UART at 115200 baud, as a ratio to the
//     wire time of the bytes exchanged (10 bit times each).
// Usage: vortan-link-bench --sim PATH [--requests N] [--groups N] [--paced-args "ARGS"] [--short]
// --short: 200 requests and 256 groups, to prove that the benchmark still works.
#include "BenchDevices.h"
#include "PtyEcho.h"
#include "SimProcess.h"
#include "config/CoTypVar.h"
#include "port/ComRt.h"
#include "port/FakeFtdiDriver.h"
#include "port/backends/QtSerialDevice.h"
#include "port/backends/TermiosSerialDevice.h"
#include "protocol/Progrout.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>

namespace vortan::bench {
namespace {

using Steady = std::chrono::steady_clock;

struct Figures {
    double EchoMedianUs = -1;
    double MedianUs = -1;
    double LoopS = -1;
    double WireS = -1;
    double GroupMedianUs = -1; // one page load and its reply, typical case
    bool Ok = false;
};

double Micros(Steady::duration D) {
    return std::chrono::duration<double, std::micro>(D).count();
}

// Median time of the identify byte and its answer through the port layer; -1 on a wrong answer.
double RequestReplyUs(SerialDevice& Dev, const std::string& Pty, int32_t Answer, int Requests) {
    Stack St(Dev, Pty);
    std::vector<double> Us;
    for (int I = 0; I < Requests; ++I) {
        const auto T = Steady::now();
        St.Com.OutCom(0xC1);
        if (St.Com.InComFst() != Answer) return -1;
        Us.push_back(Micros(Steady::now() - T));
    }
    std::nth_element(Us.begin(), Us.begin() + Us.size() / 2, Us.end());
    return Us[Us.size() / 2];
}

Figures Measure(const std::function<std::unique_ptr<SerialDevice>()>& Make, const std::string& Sim,
                const std::vector<std::string>& PacedArgs, int Requests, int Groups) {
    Figures F;
    {
        PtyEcho Echo;
        if (!Echo.Start()) return F;
        F.EchoMedianUs = RequestReplyUs(*Make(), Echo.PtyPath(), 0xC1, Requests);
        SimProcess Box;
        if (F.EchoMedianUs < 0 || !Box.Start(Sim, {})) return F;
        F.MedianUs = RequestReplyUs(*Make(), Box.PtyPath(), VORTAN_ID, Requests);
        if (F.MedianUs < 0) return F;
    }
    SimProcess Box;
    if (!Box.Start(Sim, PacedArgs)) return F;
    auto Dev = Make();
    Stack St(*Dev, Box.PtyPath());
    if (!St.P.InitProgMode()) return F;
    const int64_t Out0 = St.Count.Out, In0 = St.Count.In;
    TDatAry DA{};
    std::vector<double> GroupUs;
    GroupUs.reserve(static_cast<std::size_t>(Groups));
    const auto T = Steady::now();
    bool AllOk = true;
    for (int G = 0; G < Groups; ++G) {
        for (int I = 0; I < 8; ++I)
            DA[I] = (G * 8 + I) & 0xFF;
        const auto TG = Steady::now();
        AllOk = St.P.MoveAvrPage(G * 8, DA) && AllOk;
        GroupUs.push_back(Micros(Steady::now() - TG));
    }
    F.LoopS = std::chrono::duration<double>(Steady::now() - T).count();
    std::nth_element(GroupUs.begin(), GroupUs.begin() + GroupUs.size() / 2, GroupUs.end());
    F.GroupMedianUs = GroupUs[GroupUs.size() / 2];
    F.WireS = static_cast<double>(St.Count.Out - Out0 + St.Count.In - In0) * 10.0 / 115200.0;
    F.Ok = AllOk;
    return F;
}

// Other work on the machine shows in the figures: print it beside them.
std::string LoadAverage() {
    std::FILE* F = std::fopen("/proc/loadavg", "r");
    if (!F) return "unknown";
    char Buf[64] = {};
    const bool Ok = std::fgets(Buf, sizeof Buf, F) != nullptr;
    std::fclose(F);
    std::string S = Ok ? Buf : "unknown";
    return S.substr(0, S.find(' '));
}

std::vector<std::string> Split(const std::string& S) {
    std::istringstream In(S);
    std::vector<std::string> V;
    for (std::string W; In >> W;)
        V.push_back(W);
    return V;
}

} // namespace
} // namespace vortan::bench

int main(int argc, char** argv) {
    using namespace vortan;
    using bench::LoadAverage;
    QCoreApplication App(argc, argv);
    std::string Sim;
    std::string Paced = "--baud 115200";
    int Requests = 2000;
    int Groups = 4096;
    bool Usage = false;
    for (int I = 1; I < argc; ++I) {
        const std::string A = argv[I];
        const bool HasValue = I + 1 < argc;
        if (A == "--short")
            Requests = 200, Groups = 256;
        else if (A == "--sim" && HasValue)
            Sim = argv[++I];
        else if (A == "--paced-args" && HasValue)
            Paced = argv[++I];
        else if (A == "--requests" && HasValue)
            Requests = std::max(1, std::atoi(argv[++I]));
        else if (A == "--groups" && HasValue)
            Groups = std::max(1, std::atoi(argv[++I]));
        else
            Usage = true;
    }
    if (Sim.empty() || Usage) {
        std::fprintf(stderr,
                     "usage: %s --sim PATH [--requests N] [--groups N] [--paced-args \"ARGS\"] [--short]\n",
                     argv[0]);
        return 2;
    }
    const std::pair<const char*, std::function<std::unique_ptr<SerialDevice>()>> Devices[] = {
        {"QSerialPort", [] { return std::make_unique<QtSerialDevice>(); }},
        {"termios", [] { return std::make_unique<TermiosSerialDevice>(); }},
    };
    // A page load and its reply: 9 bytes out, 1 back.
    const double GroupWireUs = 10 * 10 * 1e6 / 115200;
    std::printf("%-12s %22s %12s %9s %7s %14s %7s\n", "device", "request/reply median", "page loads", "wire",
                "ratio", "group median", "ratio");
    std::printf("%-12s %11s %10s\n", "", "bare echo", "simulator");
    int Failed = 0;
    for (const auto& [Name, Make] : Devices) {
        const auto F = bench::Measure(Make, Sim, bench::Split(Paced), Requests, Groups);
        if (!F.Ok) {
            std::printf("%-12s failed (no simulator, no box answer or a wrong checksum)\n", Name);
            ++Failed;
            continue;
        }
        std::printf("%-12s %8.1f us %7.1f us %10.3f s %7.3f s %7.3f %11.1f us %7.3f\n", Name, F.EchoMedianUs,
                    F.MedianUs, F.LoopS, F.WireS, F.LoopS / F.WireS, F.GroupMedianUs,
                    F.GroupMedianUs / GroupWireUs);
    }
    std::printf("(%d requests unpaced, against a bare pty echo and against the simulator;\n"
                " %d page-load groups of 8 bytes against the simulator paced at 115200 baud;\n"
                " wire = 10 bit times per byte exchanged; load average %s)\n",
                Requests, Groups, LoadAverage().c_str());
    return Failed ? 1 : 0;
}
