#include "config/PersistFiles.h"

#include "../TempDir.h"
#include "config/ProzFileAss.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

using namespace vortan;

namespace {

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
    Settings S = Current("/fw/a.hex", 0xE1);
    S.ProzTyp = -2;
    ASSERT_TRUE(SetProzFileAss(S, Folder()));
    std::string Want(256, '\0');
    Want[0] = 9;
    Want.replace(1, 9, "/fw/a.hex");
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
    const std::string Long = "/" + std::string(150, 'p');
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

} // namespace
