// Files in and out with UTF-8 names, and a replacement that never harms what was there.
#include "base/FileIo.h"

#include "TempDir.h"
#include "base/Utf8Path.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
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

} // namespace
} // namespace vortan
