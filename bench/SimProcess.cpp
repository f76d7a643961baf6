#include "SimProcess.h"

#include <chrono>
#include <cstdio>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vortan::bench {

namespace {

bool ParseLateness(const std::string& Line, SimLateness& L) {
    long long Replies = 0, Total = 0, Max = 0;
    if (std::sscanf(Line.c_str(), "late: %lld replies, %lld us in all, at most %lld us", &Replies, &Total,
                    &Max) != 3)
        return false;
    L = {Replies, Total, Max};
    return true;
}

} // namespace

bool SimProcess::Start(const std::string& Exe, const std::vector<std::string>& Args) {
    int Pipe[2];
    if (pipe(Pipe) != 0) return false;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    std::vector<std::string> All = {Exe, "--realtime", "--port-link"};
    All.insert(All.end(), Args.begin(), Args.end());
    std::vector<char*> Argv;
    for (auto& A : All)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    const int Rc = posix_spawn(&Pid, Exe.c_str(), &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    Out = Pipe[0];
    if (Rc != 0) {
        Pid = -1;
        return false;
    }
    return ReadLine(Pty, 10000) && !Pty.empty();
}

bool SimProcess::ReadLine(std::string& Line, int WaitMs) {
    using namespace std::chrono;
    const auto End = steady_clock::now() + milliseconds(WaitMs);
    Line.clear();
    for (char C = 0;;) {
        const auto Left = duration_cast<milliseconds>(End - steady_clock::now()).count();
        pollfd P{Out, POLLIN, 0};
        if (Left <= 0 || poll(&P, 1, static_cast<int>(Left)) <= 0) return false;
        if (read(Out, &C, 1) != 1) return false;
        if (C == '\n') return true;
        Line.push_back(C);
    }
}

SimLateness SimProcess::LatenessSoFar() {
    std::string Line;
    if (Pid > 0 && kill(Pid, SIGUSR1) == 0 && ReadLine(Line, 5000)) ParseLateness(Line, Lateness);
    return Lateness;
}

void SimProcess::Stop() {
    if (Pid > 0) {
        kill(Pid, SIGTERM);
        int Status = 0;
        waitpid(Pid, &Status, 0);
        // Its last line is its lateness in all.
        for (std::string Line; ReadLine(Line, 1000);)
            ParseLateness(Line, Lateness);
    }
    if (Out >= 0) close(Out);
    Pid = -1;
    Out = -1;
}

} // namespace vortan::bench
