#pragma once
// vortan-cli against vortan-sim on a pseudo-terminal: the simulator writes COM1 into the
// program folder's port map, the command line runs with that folder, and the simulator's dump
// tells what the box and its target hold afterwards.

#include "../TempDir.h"
#include "SimProcess.h"
#include "config/PersistFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vortan::test {

class CliSim : public TempDirTest {
  protected:
    struct Run {
        int Status;
        std::string Out;
        std::string Err;
    };

    void TearDown() override {
        Sim.Stop();
        TempDirTest::TearDown();
    }

    void StartSim(std::vector<std::string> Args) {
        for (const char* A : {"--com", "1", "--no-delays", "--folder"})
            Args.emplace_back(A);
        Args.push_back(Path(""));
        Args.emplace_back("--dump");
        Args.push_back(Path("dump"));
        ASSERT_TRUE(Sim.Start(VORTAN_SIM_EXE, Args));
    }

    // Starts vortan-cli on the test's folder; its stderr goes to ErrFd when given.
    pid_t Spawn(const std::vector<std::string>& Args, int ErrFd = -1) const {
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Path("stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (ErrFd >= 0)
            posix_spawn_file_actions_adddup2(&Actions, ErrFd, STDERR_FILENO);
        else
            posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, Path("stderr").c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> All = {VORTAN_CLI, "--folder", Path("")};
        All.insert(All.end(), Args.begin(), Args.end());
        std::vector<char*> Argv;
        for (auto& A : All)
            Argv.push_back(A.data());
        Argv.push_back(nullptr);
        pid_t Pid = -1;
        if (posix_spawn(&Pid, VORTAN_CLI, &Actions, nullptr, Argv.data(), environ) != 0) Pid = -1;
        posix_spawn_file_actions_destroy(&Actions);
        return Pid;
    }

    Run Finish(pid_t Pid) const {
        int Raw = 0;
        if (Pid < 0 || waitpid(Pid, &Raw, 0) != Pid) return {-1, "", ""};
        return {WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, ReadBytes("stdout"), ReadBytes("stderr")};
    }

    Run Cli(const std::vector<std::string>& Args) const { return Finish(Spawn(Args)); }

    // A dump file of the simulator, after it has ended.
    std::string Dump(const std::string& Name) {
        Sim.Stop();
        return ReadBytes("dump/" + Name);
    }

    // Count bytes that are neither blank nor all alike, written as a binary file.
    std::string WriteImage(const std::string& Name, int Count) const {
        std::string Bytes;
        for (int A = 0; A < Count; ++A)
            Bytes.push_back(static_cast<char>((A * 13 + 1) & 0xFF));
        WriteBytes(Name, Bytes);
        return Bytes;
    }

    // The association file names Name as a binary file for an ATmega32 with fuses A1, B2, FF.
    Settings Associate(const std::string& Name) const {
        Settings S;
        S.AktFileName = Path(Name);
        S.FileFormat = 0;
        S.ProzTyp = 23;
        S.FuseLow = 0xA1;
        S.FuseHigh = 0xB2;
        S.FuseExt = 0xFF;
        EXPECT_TRUE(SetProzFileAss(S, ProgramFolder{Dir}));
        return S;
    }

    bench::SimProcess Sim;
};

} // namespace vortan::test
