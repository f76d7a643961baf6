// Files in and out with UTF-8 names, and a replacement that never harms what was there.
#include "base/FileIo.h"

#include "TempDir.h"
#include "WriteLimit.h"
#include "base/Utf8Path.h"

#include <algorithm>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vortan {
namespace {

class FileIoTest : public TempDirTest {
  protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> N;
        for (const auto& E : std::filesystem::directory_iterator(Dir))
            N.push_back(PathToUtf8(E.path().filename()));
        std::sort(N.begin(), N.end());
        return N;
    }
};

TEST_F(FileIoTest, NamesOutsideAsciiGoInAndOutWhole) {
    for (const char* Name : {"Müller.bin", "Jürgen/ß.hex", "日本.s19"}) {
        const std::filesystem::path P = Dir / PathFromUtf8(Name);
        std::filesystem::create_directories(P.parent_path());
        ASSERT_EQ(ReplaceFileContent(P, "bytes of " + std::string(Name)), ReplaceStatus::Ok) << Name;
        EXPECT_EQ(ReadFileBytes(PathFromUtf8(PathToUtf8(P))), "bytes of " + std::string(Name)) << Name;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Jürgen", "Müller.bin", "日本.s19"}));
}

TEST_F(FileIoTest, AFileThatCarriesTheTemporaryNameIsLeftAlone) {
    WriteBytes("fw.bin.tmp", "the user's");
    WriteBytes("fw.bin", "old");
    ASSERT_EQ(ReplaceFileContent(Dir / "fw.bin", "new"), ReplaceStatus::Ok);
    EXPECT_EQ(ReadBytes("fw.bin"), "new");
    EXPECT_EQ(ReadBytes("fw.bin.tmp"), "the user's");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fw.bin", "fw.bin.tmp"}));
    EXPECT_FALSE(ReadFileBytes(Dir / "missing"));
}

TEST_F(FileIoTest, ATargetHeldOpenByAnotherProgramIsReportedAndKept) {
#ifndef _WIN32
    GTEST_SKIP() << "POSIX replaces a file while others hold it open";
#else
    WriteBytes("fw.bin", "old");
    // Another program's handle that shares nothing, as an editor or a viewer may hold it.
    const HANDLE Held =
        CreateFileW((Dir / "fw.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReplaceFileContent(Dir / "fw.bin", "new"), ReplaceStatus::InUse);
    CloseHandle(Held);
    EXPECT_EQ(ReadBytes("fw.bin"), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fw.bin"})) << "nothing left beside it";
#endif
}

#ifndef _WIN32
// A child process that has begun to replace Name and now waits, half-way through, to be killed
// as a save is killed by the user or the system.
pid_t StartASave(const std::filesystem::path& Name) {
    int Ready[2];
    if (::pipe(Ready) != 0) return -1;
    pid_t Child = ::fork();
    if (Child == 0) {
        ReplaceFileContent(Name, [&](const PutChunk& Put) {
            Put(std::string(4096, 'x'));
            [[maybe_unused]] const ssize_t N = ::write(Ready[1], "!", 1);
            for (;;)
                ::pause();
            return true;
        });
        // A save that could not even begin ends the wait as well.
        [[maybe_unused]] const ssize_t N = ::write(Ready[1], "!", 1);
        ::_exit(0);
    }
    char C = 0;
    if (Child > 0 && ::read(Ready[0], &C, 1) != 1) Child = -1;
    ::close(Ready[0]);
    ::close(Ready[1]);
    return Child;
}

void Kill(pid_t Child) {
    ::kill(Child, SIGKILL);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
}
#endif

TEST_F(FileIoTest, WhatKilledSavesLeftIsRemovedByTheNextSaveOfThatFile) {
#ifdef _WIN32
    GTEST_SKIP() << "kills a child process made by fork";
#else
    WriteBytes("fw.bin", "old");
    // Two saves at once, both killed; then a third killed on its own.
    const pid_t A = StartASave(Dir / "fw.bin");
    const pid_t B = StartASave(Dir / "fw.bin");
    ASSERT_GT(A, 0);
    ASSERT_GT(B, 0);
    Kill(A);
    Kill(B);
    const pid_t C = StartASave(Dir / "fw.bin");
    ASSERT_GT(C, 0);
    Kill(C);
    EXPECT_EQ(ReadBytes("fw.bin"), "old");
    ASSERT_EQ(ReplaceFileContent(Dir / "fw.bin", "new"), ReplaceStatus::Ok);
    EXPECT_EQ(ReadBytes("fw.bin"), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fw.bin"}));
#endif
}

TEST_F(FileIoTest, ASaveInProgressKeepsItsFileWhileAnotherSaveOfTheSameTargetRuns) {
    WriteBytes("fw.bin", "old");
    std::string Second;
    const ReplaceStatus First = ReplaceFileContent(Dir / "fw.bin", [&](const PutChunk& Put) {
        // The other save meets this one's file and must leave it.
        Second = ReplaceFileContent(Dir / "fw.bin", "second") == ReplaceStatus::Ok ? ReadBytes("fw.bin") : "";
        return Put("first");
    });
    EXPECT_EQ(First, ReplaceStatus::Ok);
    EXPECT_EQ(Second, "second");
    EXPECT_EQ(ReadBytes("fw.bin"), "first");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fw.bin"}));
}

TEST_F(FileIoTest, AppendsStayWholeUnderConcurrencyAndOnAFullDisk) {
    // Each thread opens the file for itself, as another process would.
    constexpr int THREADS = 6, LINES = 150;
    const std::string Line(60, '=');
    std::vector<std::thread> Writers;
    for (int T = 0; T < THREADS; ++T)
        Writers.emplace_back([&, T] {
            for (int I = 0; I < LINES; ++I)
                AppendWhole(Dir / "log.txt", std::to_string(T) + Line + "\r\n");
        });
    for (std::thread& W : Writers)
        W.join();
    const std::string All = ReadBytes("log.txt");
    ASSERT_EQ(All.size(), std::size_t{THREADS * LINES} * (Line.size() + 3));
    for (std::size_t At = 0; At < All.size(); At += Line.size() + 3)
        ASSERT_EQ(All.substr(At + 1, Line.size() + 2), Line + "\r\n") << "at byte " << At;

    const std::size_t Before = All.size();
    {
        VORTAN_WRITE_LIMIT(Full, Before + 10);
        EXPECT_FALSE(AppendWhole(Dir / "log.txt", Line + "\r\n"));
    }
    EXPECT_EQ(ReadBytes("log.txt").size(), Before) << "no part of the line is left";
    EXPECT_TRUE(AppendWhole(Dir / "log.txt", "next\r\n"));
    EXPECT_EQ(ReadBytes("log.txt").substr(Before), "next\r\n");
}

} // namespace
} // namespace vortan
