#include "config/PersistFiles.h"

#include "../TempDir.h"
#include "../WriteLimit.h"
#include "config/ProzFileAss.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace vortan;

namespace {

// Records hold the absolute path as the system spells it.
#ifdef _WIN32
const std::string AbsRoot = "C:\\";
#else
const std::string AbsRoot = "/";
#endif

class PersistFilesTest : public TempDirTest {
  protected:
    ProgramFolder Folder() const { return {Dir}; }

    Settings Current(const std::string& Name, int32_t FuseLow) const {
        Settings S;
        S.AktFileName = Name;
        S.FileFormat = 3;
        S.ProzTyp = 24;
        S.FuseLow = FuseLow;
        S.FuseHigh = 0xD9;
        S.FuseExt = 0xFF;
        return S;
    }

    std::size_t RecordCount() const { return ReadBytes("PrFileAssW.TXT").size() / 256; }
};

std::string LittleEndian(uint32_t V) {
    std::string Out;
    for (int I = 0; I < 4; ++I)
        Out.push_back(static_cast<char>((V >> (8 * I)) & 0xFF));
    return Out;
}

TEST_F(PersistFilesTest, LogLinesCarryTheNumberUnlessThereIsNone) {
    ASSERT_TRUE(AppendLogFile(Folder(), "CloseCom", NO_LOG_DATA));
    ASSERT_TRUE(AppendLogFile(Folder(), "Blocks", 0));
    ASSERT_TRUE(AppendLogFile(Folder(), "Rest", -12));
    ASSERT_TRUE(AppendLogFile(Folder(), std::string(300, 'x'), 1));
    EXPECT_EQ(ReadBytes("LogW.TXT"),
              "CloseCom\r\nBlocks  0\r\nRest  -12\r\n" + std::string(255, 'x') + "  1\r\n");
}

TEST_F(PersistFilesTest, HistoryLineHasDateSlashTimeAndTheFullPath) {
    std::setlocale(LC_TIME, "C");
    std::tm When{};
    When.tm_year = 126;
    When.tm_mon = 2;
    When.tm_mday = 7;
    When.tm_hour = 14;
    When.tm_min = 5;
    When.tm_sec = 9;
    EXPECT_EQ(HistoryLine("/fw/a b.hex", When), "Prog-Datum/Zeit : 03/07/26/14:05:09  Datei : /fw/a b.hex");

    ASSERT_TRUE(AppendHistoryFile(Current("/fw/one.hex", 1), Folder()));
    ASSERT_TRUE(AppendHistoryFile(Current("/fw/two.hex", 1), Folder()));
    const std::string Text = ReadBytes("HistoryW.TXT");
    EXPECT_EQ(Text.rfind("Prog-Datum/Zeit : ", 0), 0u);
    EXPECT_NE(Text.find("  Datei : /fw/one.hex\r\nProg-Datum/Zeit : "), std::string::npos);
    const std::string Tail = "  Datei : /fw/two.hex\r\n";
    EXPECT_EQ(Text.substr(Text.size() - Tail.size()), Tail);
}

TEST_F(PersistFilesTest, AssociationRecordLayoutByteByByte) {
    const std::string Name = AbsRoot + "a.hex";
    Settings S = Current(Name, 0xE1);
    S.ProzTyp = -2;
    ASSERT_TRUE(SetProzFileAss(S, Folder()));
    std::string Want(256, '\0');
    Want[0] = static_cast<char>(Name.size());
    Want.replace(1, Name.size(), Name);
    Want.replace(152, 4, LittleEndian(3));
    Want.replace(156, 4, LittleEndian(0xFFFFFFFEu));
    Want.replace(164, 4, LittleEndian(0xE1));
    Want.replace(168, 4, LittleEndian(0xD9));
    Want.replace(172, 4, LittleEndian(0xFF));
    EXPECT_EQ(ReadBytes("PrFileAssW.TXT"), Want);
}

TEST_F(PersistFilesTest, SameFileKeepsOneRecordWithTheLaterValues) {
    ASSERT_TRUE(SetProzFileAss(Current("/fw/a.hex", 0x11), Folder()));
    ASSERT_TRUE(SetProzFileAss(Current("/fw/b.hex", 0x22), Folder()));
    ASSERT_TRUE(SetProzFileAss(Current("/fw/a.hex", 0x33), Folder()));
    ASSERT_TRUE(SetProzFileAss(Current("/fw/A.hex", 0x44), Folder())); // case matters
    EXPECT_EQ(RecordCount(), 3u);

    Settings S;
    S.AktFileName = "/fw/a.hex";
    GetProzFileAss(S, Folder());
    EXPECT_EQ(S.FileFormat, 3);
    EXPECT_EQ(S.ProzTyp, 24);
    EXPECT_EQ(S.FuseLow, 0x33);
    EXPECT_EQ(S.FuseHigh, 0xD9);
    EXPECT_EQ(S.FuseExt, 0xFF);
    S.AktFileName = "/fw/A.hex";
    GetProzFileAss(S, Folder());
    EXPECT_EQ(S.FuseLow, 0x44);
}

// A record that could never be found, or whose format names none, must not steer a load.
TEST_F(PersistFilesTest, RecordsThatCanNeverServeAreNeitherStoredNorUsed) {
    ASSERT_TRUE(SetProzFileAss(Current("/fw/a.hex", 0x11), Folder()));
    const std::string Before = ReadBytes("PrFileAssW.TXT");
    const std::string Long = AbsRoot + std::string(150, 'p');
    EXPECT_FALSE(SetProzFileAss(Current(Long, 0x22), Folder()));
    EXPECT_FALSE(SetProzFileAss(Current(Long, 0x22), Folder()));
    EXPECT_EQ(ReadBytes("PrFileAssW.TXT"), Before) << "the file does not grow";
    EXPECT_TRUE(SetProzFileAss(Current(Long.substr(0, 150), 0x33), Folder())) << "150 characters fit";

    for (const int32_t Format : {9, -1, 0x7FFFFFFF}) {
        Settings Bad = Current("/fw/bad.hex", 0x44);
        Bad.FileFormat = Format;
        ASSERT_TRUE(SetProzFileAss(Bad, Folder()));
        Settings S;
        S.AktFileName = "/fw/bad.hex";
        GetProzFileAss(S, Folder());
        EXPECT_EQ(S.FileFormat, 2) << Format;
        EXPECT_EQ(S.FuseLow, 0xEF) << Format;
    }
    Settings Good = Current("/fw/bad.hex", 0x55);
    Good.FileFormat = 8;
    ASSERT_TRUE(SetProzFileAss(Good, Folder()));
    EXPECT_EQ(RecordCount(), 3u) << "the bad record was overwritten in place";
    Settings S;
    S.AktFileName = "/fw/bad.hex";
    GetProzFileAss(S, Folder());
    EXPECT_EQ(S.FileFormat, 8);
    EXPECT_EQ(S.FuseLow, 0x55);
}

TEST_F(PersistFilesTest, LookupWithoutAFileChangesNothingAndCreatesNothing) {
    Settings S;
    S.AktFileName = "/fw/a.hex";
    GetProzFileAss(S, Folder());
    EXPECT_EQ(S.ProzTyp, 5);
    EXPECT_FALSE(std::filesystem::exists(Dir / "PrFileAssW.TXT"));
}

TEST_F(PersistFilesTest, ACutOffTailIsNoRecordAndIsOverwrittenByTheNextOne) {
    TProzFileAss R;
    R.FN = "/fw/a.hex";
    R.FL = 0x11;
    const auto Rec = EncodeProzFileAss(R);
    // The tail names b.hex but is not a whole record.
    TProzFileAss Tail;
    Tail.FN = "/fw/b.hex";
    const auto TailRec = EncodeProzFileAss(Tail);
    WriteBytes("PrFileAssW.TXT",
               std::string(Rec.begin(), Rec.end()) + std::string(TailRec.begin(), TailRec.begin() + 100));

    Settings S;
    S.AktFileName = "/fw/b.hex";
    GetProzFileAss(S, Folder());
    EXPECT_EQ(S.FuseLow, 0xEF);

    ASSERT_TRUE(SetProzFileAss(Current("/fw/c.hex", 0x55), Folder()));
    EXPECT_EQ(ReadBytes("PrFileAssW.TXT").size(), 512u);
    S.AktFileName = "/fw/c.hex";
    GetProzFileAss(S, Folder());
    EXPECT_EQ(S.FuseLow, 0x55);
}

TEST(ProzFileAss, ALengthByteAbove150ReadsOnlyTheField) {
    TProzFileAss R;
    R.FN = std::string(150, 'q');
    R.FL = 7;
    auto Rec = EncodeProzFileAss(R);
    Rec[0] = static_cast<char>(255);
    TProzFileAss Found;
    EXPECT_EQ(FindProzFileAss(std::string_view(Rec.data(), Rec.size()), std::string(150, 'q'), Found), 0);
    EXPECT_EQ(Found.FL, 7);
}

TEST_F(PersistFilesTest, WriteFailuresAreReportedNotFatal) {
    const ProgramFolder Missing{Dir / "missing"};
    EXPECT_FALSE(AppendLogFile(Missing, "x", 1));
    EXPECT_FALSE(AppendHistoryFile(Current("/fw/a.hex", 1), Missing));
    EXPECT_FALSE(SetProzFileAss(Current("/fw/a.hex", 1), Missing));
    Settings S;
    GetProzFileAss(S, Missing);
    EXPECT_EQ(S.ProzTyp, 5);
}

TEST_F(PersistFilesTest, BenchesSharingTheFolderKeepEveryRecord) {
    // Each thread stands for a bench with its own process: its own files, its own opens.
    constexpr int BENCHES = 4, FILES = 30;
    std::vector<std::thread> Benches;
    for (int B = 0; B < BENCHES; ++B)
        Benches.emplace_back([&, B] {
            for (int F = 0; F < FILES; ++F)
                SetProzFileAss(
                    Current(AbsRoot + "b" + std::to_string(B) + "/" + std::to_string(F) + ".hex", F),
                    Folder());
        });
    for (std::thread& T : Benches)
        T.join();
    EXPECT_EQ(RecordCount(), std::size_t{BENCHES * FILES});
    for (int B = 0; B < BENCHES; ++B)
        for (int F = 0; F < FILES; ++F) {
            Settings S = Current(AbsRoot + "b" + std::to_string(B) + "/" + std::to_string(F) + ".hex", -1);
            bool Taken = false;
            GetProzFileAss(S, Folder(), &Taken);
            EXPECT_TRUE(Taken) << "bench " << B << " file " << F;
            EXPECT_EQ(S.FuseLow, F);
        }
}

TEST_F(PersistFilesTest, AFullDiskKeepsHistoryAndLogToWholeLines) {
    ASSERT_TRUE(AppendLogFile(Folder(), "first", 1));
    ASSERT_TRUE(AppendHistoryFile(Current("/fw/a.hex", 1), Folder()));
    const std::string Log = ReadBytes("LogW.TXT");
    const std::string History = ReadBytes("HistoryW.TXT");
    {
        VORTAN_WRITE_LIMIT(Full, History.size() + 5);
        EXPECT_FALSE(AppendHistoryFile(Current("/fw/b.hex", 1), Folder()));
        EXPECT_FALSE(AppendLogFile(Folder(), std::string(200, 'x'), 2));
    }
    EXPECT_EQ(ReadBytes("HistoryW.TXT"), History);
    EXPECT_EQ(ReadBytes("LogW.TXT"), Log);
    ASSERT_TRUE(AppendLogFile(Folder(), "next", 3));
    EXPECT_EQ(ReadBytes("LogW.TXT"), Log + "next  3\r\n");
}

// Paths are recorded by their absolute, lexically normal form; records stored under another
// spelling of the same path, as earlier versions did, are still found and then rewritten.
struct PathSpelling {
    const char* Name;
    std::string Stored;
    std::string Asked;
};
void PrintTo(const PathSpelling& C, std::ostream* Os) {
    *Os << C.Name;
}

class PathSpellingTest : public PersistFilesTest, public ::testing::WithParamInterface<PathSpelling> {};

TEST_P(PathSpellingTest, OneRecordServesEverySpellingOfAPath) {
    const PathSpelling& C = GetParam();
    TProzFileAss Old;
    Old.FN = C.Stored;
    Old.FF = 6;
    Old.PT = 24;
    Old.FL = 0x11;
    Old.FH = 0xD9;
    Old.FE = 0xFF;
    const auto Rec = EncodeProzFileAss(Old);
    WriteBytes("PrFileAssW.TXT", std::string(Rec.begin(), Rec.end()));

    Settings S;
    S.AktFileName = C.Asked;
    EXPECT_EQ(GetProzFileAss(S, Folder()), "");
    EXPECT_EQ(S.FileFormat, 6);
    EXPECT_EQ(S.FuseLow, 0x11);

    ASSERT_TRUE(SetProzFileAss(Current(C.Asked, 0x22), Folder()));
    ASSERT_TRUE(SetProzFileAss(Current(C.Stored, 0x33), Folder()));
    EXPECT_EQ(RecordCount(), 1u);
    S.AktFileName = C.Asked;
    GetProzFileAss(S, Folder());
    EXPECT_EQ(S.FuseLow, 0x33);
    TProzFileAss Now;
    ASSERT_EQ(FindProzFileAss(ReadBytes("PrFileAssW.TXT"), C.Asked, Now), 0);
    EXPECT_EQ(Now.FN, ProzFileAssKey(C.Asked));
    EXPECT_EQ(std::filesystem::path(Now.FN).lexically_normal().string(), Now.FN);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathSpellingTest,
    ::testing::Values(PathSpelling{"DotSegment", "/fw/./plain.hex", "/fw/plain.hex"},
                      PathSpelling{"DotDotSegment", "/fw/old/../plain.hex", "/fw/plain.hex"},
                      PathSpelling{"DoubleSeparator", "/fw//plain.hex", "/fw/plain.hex"},
                      PathSpelling{"RelativeToTheWorkingFolder", "./plain.hex",
                                   (std::filesystem::current_path() / "plain.hex").string()}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PersistFilesTest, OtherPathsStayApartAfterNormalising) {
    ASSERT_TRUE(SetProzFileAss(Current("/fw/a.hex", 0x11), Folder()));
    ASSERT_TRUE(SetProzFileAss(Current("/fw/A.hex", 0x22), Folder()));
    ASSERT_TRUE(SetProzFileAss(Current("/fw/x/a.hex", 0x33), Folder()));
    EXPECT_EQ(RecordCount(), 3u);
}

TEST_F(PersistFilesTest, AByteOrderMarkBeforeTheRecordsIsSkipped) {
    TProzFileAss R;
    R.FN = "/fw/a.hex";
    R.FF = 6;
    R.FL = 0x11;
    const auto Rec = EncodeProzFileAss(R);
    WriteBytes("PrFileAssW.TXT", "\xEF\xBB\xBF" + std::string(Rec.begin(), Rec.end()));
    Settings S;
    S.AktFileName = "/fw/a.hex";
    GetProzFileAss(S, Folder());
    EXPECT_EQ(S.FileFormat, 6);
    EXPECT_EQ(S.FuseLow, 0x11);

    ASSERT_TRUE(SetProzFileAss(Current("/fw/a.hex", 0x22), Folder()));
    ASSERT_TRUE(SetProzFileAss(Current("/fw/b.hex", 0x33), Folder()));
    const std::string Content = ReadBytes("PrFileAssW.TXT");
    ASSERT_EQ(Content.size(), 3u + 2 * 256);
    EXPECT_EQ(Content.substr(0, 3), "\xEF\xBB\xBF");
    TProzFileAss Found;
    EXPECT_EQ(FindProzFileAss(Content, "/fw/a.hex", Found), 0);
    EXPECT_EQ(Found.FL, 0x22);
    EXPECT_EQ(FindProzFileAss(Content, "/fw/b.hex", Found), 1);
    EXPECT_EQ(Found.FL, 0x33);
}

// Fuse values that are no bytes would reach the chip cut to their low byte.
struct StoredFuses {
    const char* Name;
    int32_t FL, FH, FE;
    bool Used;
};
void PrintTo(const StoredFuses& C, std::ostream* Os) {
    *Os << C.Name;
}

class StoredFusesTest : public PersistFilesTest, public ::testing::WithParamInterface<StoredFuses> {};

TEST_P(StoredFusesTest, ARecordIsUsedOnlyWhenEveryFuseIsAByte) {
    const StoredFuses& C = GetParam();
    TProzFileAss R;
    R.FN = "/fw/a.hex";
    R.FF = 6;
    R.PT = 24;
    R.FL = C.FL;
    R.FH = C.FH;
    R.FE = C.FE;
    const auto Rec = EncodeProzFileAss(R);
    WriteBytes("PrFileAssW.TXT", std::string(Rec.begin(), Rec.end()));
    for (const int32_t Language : {DEUTSCH, ENGLISH}) {
        Settings S;
        S.Language = Language;
        S.AktFileName = "/fw/a.hex";
        const std::string Message = GetProzFileAss(S, Folder());
        if (C.Used) {
            EXPECT_EQ(Message, "");
            EXPECT_EQ(S.ProzTyp, 24);
            EXPECT_EQ(S.FuseLow, C.FL);
            EXPECT_EQ(S.FuseExt, C.FE);
            continue;
        }
        EXPECT_EQ(Message,
                  Language == ENGLISH
                      ? "PrFileAssW.TXT holds no valid fuse bytes for this file; its entry is not used."
                      : "PrFileAssW.TXT enthält für diese Datei keine gültigen Fuse-Bytes; der Eintrag "
                        "wird nicht verwendet.");
        EXPECT_EQ(S.FileFormat, 2);
        EXPECT_EQ(S.ProzTyp, 5);
        EXPECT_EQ(S.FuseLow, 0xEF);
        EXPECT_EQ(S.FuseExt, 0xFF);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuses, StoredFusesTest,
                         ::testing::Values(StoredFuses{"Bytes", 0, 0xD9, 0xFF, true},
                                           StoredFuses{"LowOfNineBits", 0x1E1, 0xD9, 0xFF, false},
                                           StoredFuses{"HighNegative", 0xE1, -1, 0xFF, false},
                                           StoredFuses{"ExtNegative", 0xE1, 0xD9, -1, false},
                                           StoredFuses{"ExtOf256", 0xE1, 0xD9, 0x100, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
