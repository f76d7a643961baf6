// vortan-sim: the simulated VORTAN box on a pseudo-terminal.

#include "PtyServer.h"
#include "port/Clock.h"
#include "sim/CommandLine.h"
#include "sim/StateFiles.h"

#include <csignal>
#include <cstdio>
#include <iostream>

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
    vortan::SteadyClock Clock;
    BoxSim Box(Clock, Opt.Box);
    PtyServer Server(Box, Opt.Baud);
    std::string Path;
    if (!Server.Open(Path, Error)) {
        std::cerr << "vortan-sim: " << Error << "\n";
        return 1;
    }
    if (Opt.ComNumber != 0 && !WriteComMap(Opt.Folder, Opt.ComNumber, Path, Error)) {
        std::cerr << "vortan-sim: " << Error << "\n";
        return 1;
    }
    std::cout << Path << std::endl;
    if (!Box.Faults().SeededFault().empty())
        std::cerr << "vortan-sim: fault " << Box.Faults().SeededFault() << "\n";

    Catch(SIGINT, OnStop);
    Catch(SIGTERM, OnStop);
    Catch(SIGUSR1, OnDump);
    Catch(SIGUSR2, OnReset);
    auto Dump = [&] {
        if (Opt.DumpDir.empty()) return;
        std::string E;
        if (!DumpState(Box, Opt.DumpDir, E)) std::cerr << "vortan-sim: " << E << "\n";
    };
    Server.Run({StopFlag, DumpFlag, ResetFlag}, Dump);
    Dump();
    return 0;
}
