#include "SimProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vortan::bench {

bool SimProcess::Start(const std::string& Exe, const std::vector<std::string>& Args) {
    int Pipe[2];
    if (pipe(Pipe) != 0) return false;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    std::vector<std::string> All = {Exe};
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
    // The first line is the pty path.
    char C;
    for (int Waited = 0; Waited < 10000;) {
        pollfd P{Out, POLLIN, 0};
        if (poll(&P, 1, 100) <= 0) {
            Waited += 100;
            continue;
        }
        if (read(Out, &C, 1) != 1) return false;
        if (C == '\n') return !Pty.empty();
        Pty.push_back(C);
    }
    return false;
}

void SimProcess::Stop() {
    if (Pid > 0) {
        kill(Pid, SIGTERM);
        int Status = 0;
        waitpid(Pid, &Status, 0);
    }
    if (Out >= 0) close(Out);
    Pid = -1;
    Out = -1;
}

} // namespace vortan::bench
