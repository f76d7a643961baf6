// vortan-sim: the simulated VORTAN box on a pseudo-terminal.

#include "PtyServer.h"
#include "port/Clock.h"
#include "sim/CommandLine.h"
#include "sim/StateFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sched.h>

namespace {

volatile std::sig_atomic_t StopFlag = 0;
volatile std::sig_atomic_t DumpFlag = 0;
volatile std::sig_atomic_t ResetFlag = 0;

void OnStop(int) {
    StopFlag = 1;
}
void OnDump(int) {
    DumpFlag = 1;
}
void OnReset(int) {
    ResetFlag = 1;
}

void Catch(int Sig, void (*Handler)(int)) {
    struct sigaction A {};
    A.sa_handler = Handler;
    sigemptyset(&A.sa_mask);
    A.sa_flags = 0; // no restart: a wait returns at once and the loop sees the flag
    sigaction(Sig, &A, nullptr);
}

// Above every ordinary process, and below the kernel's own real-time threads.
constexpr int REALTIME_PRIORITY = 10;

void ServeInRealTime() {
    sched_param P{};
    P.sched_priority = REALTIME_PRIORITY;
    if (sched_setscheduler(0, SCHED_FIFO, &P) != 0)
        std::cerr << "vortan-sim: no real-time priority (" << std::strerror(errno)
                  << "): on a busy machine replies may come late\n";
}

} // namespace

int main(int argc, char** argv) {
    using namespace vortan::sim;
    ServerOptions Opt;
    std::string Error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), Opt, Error)) {
        std::cerr << "vortan-sim: " << Error << "\n(see vortan-sim --help)\n";
        return 2;
    }
    if (Opt.Help) {
        std::cout << HelpText();
        return 0;
    }
    if (Opt.Version) {
        std::cout << "vortan-sim " << VORTAN_VERSION << "\n";
        return 0;
    }
    vortan::SteadyClock Clock;
    BoxSim Box(Clock, Opt.Box);
    PtyServer Server(Box, Opt.Baud);
    std::string Path;
    if (!Server.Open(Path, Error) || (Opt.PortLink && !Server.OpenLink(Path, Error))) {
        std::cerr << "vortan-sim: " << Error << "\n";
        return 1;
    }
    if (Opt.ComNumber != 0 && !WriteComMap(Opt.Folder, Opt.ComNumber, Path, Error)) {
        std::cerr << "vortan-sim: " << Error << "\n";
        return 1;
    }
    if (Opt.RealTime) ServeInRealTime();
    if (!Box.Faults().SeededFault().empty())
        std::cerr << "vortan-sim: fault " << Box.Faults().SeededFault() << "\n";

    Catch(SIGINT, OnStop);
    Catch(SIGTERM, OnStop);
    Catch(SIGUSR1, OnDump);
    Catch(SIGUSR2, OnReset);
    // The path says the box is ready: whoever reads it may signal at once.
    std::cout << Path << std::endl;
    auto Dump = [&] {
        std::cout << LatenessLine(Server.Late()) << std::endl;
        if (Opt.DumpDir.empty()) return;
        std::string E;
        if (!DumpState(Box, Opt.DumpDir, E)) std::cerr << "vortan-sim: " << E << "\n";
    };
    Server.Run({StopFlag, DumpFlag, ResetFlag}, Dump);
    Dump();
    return 0;
}
