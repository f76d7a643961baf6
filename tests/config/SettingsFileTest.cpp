#include "config/SettingsFile.h"

#include "../TempDir.h"
#include "../WriteLimit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vortan;

namespace {

std::string Lines(const std::vector<std::string>& L) {
    std::string Out;
    for (const auto& Line : L)
        Out += Line + "\r\n";
    return Out;
}

class SettingsFileTest : public TempDirTest {
  protected:
    ProgramFolder Folder() const { return {Dir}; }
    std::string FolderText() const { return (Dir / "").string(); }
};

TEST_F(SettingsFileTest, FirstStartWritesTheDefaultsAsNinetyFourLines) {
    Settings S;
    LoadDefaultData(S, Folder());

    std::vector<std::string> Want = {"1", "", "2", "5", "0", "0", "115200", "1"};
    for (int I = 0; I < 8; ++I)
        Want.insert(Want.end(), {"", "0", "0", "0"});
    Want.insert(Want.end(), {FolderText(), "239", "217", "255"});
    for (int I = 0; I < 12; ++I)
        Want.insert(Want.end(), {"", "0", "0", "0"});
    Want.insert(Want.end(), {"2", "1000"});
    ASSERT_EQ(Want.size(), 94u);
    EXPECT_EQ(ReadBytes("DefaultW.dat"), Lines(Want));
    EXPECT_EQ(S.AktFilePath, FolderText());
    EXPECT_EQ(S.FileFormat, 2);
    EXPECT_EQ(S.FuseLow, 0xEF);
}

TEST_F(SettingsFileTest, FileEndingAfterLineEightKeepsTheDefaultsOfTheRest) {
    WriteBytes("DefaultW.dat", Lines({"3", "/data/fw.hex", "6", "21", "7", "8", "9600", "2"}));
    Settings S;
    LoadDefaultData(S, Folder());
    EXPECT_EQ(S.AktPort, 3);
    EXPECT_EQ(S.AktFileName, "/data/fw.hex");
    EXPECT_EQ(S.FileFormat, 6);
    EXPECT_EQ(S.ProzTyp, 21);
    EXPECT_EQ(S.Dummy1, 8); // the second of the two lines wins
    EXPECT_EQ(S.Baud, 9600);
    EXPECT_EQ(S.Language, 2);
    EXPECT_EQ(S.FileNameAry[0], "");
    EXPECT_EQ(S.AktFilePath, FolderText());
    EXPECT_EQ(S.FuseLow, 0xEF);
    EXPECT_EQ(S.FuseHigh, 0xD9);
    EXPECT_EQ(S.FuseExt, 0xFF);
    EXPECT_EQ(S.KestoCrmPrtNr, 2);
    EXPECT_EQ(S.AktVlSerNr, 1000);
    // An existing file is read, never rewritten by loading.
    EXPECT_EQ(ReadBytes("DefaultW.dat"), Lines({"3", "/data/fw.hex", "6", "21", "7", "8", "9600", "2"}));
}

struct NumberLine {
    const char* Name;
    const char* Line3;
    int32_t WantFileFormat;
    bool ReadOn; // whether line 4 and later are still read
};

class DamagedNumberTest : public SettingsFileTest, public ::testing::WithParamInterface<NumberLine> {};

TEST_P(DamagedNumberTest, ALineWithoutANumberEndsTheReading) {
    const NumberLine& C = GetParam();
    Settings S;
    SetDefaultData(S, Folder());
    ParseDefaultData(S, Lines({"4", "/x.hex", C.Line3, "21", "0", "0", "115200", "2"}));
    EXPECT_EQ(S.AktPort, 4);
    EXPECT_EQ(S.AktFileName, "/x.hex");
    EXPECT_EQ(S.FileFormat, C.WantFileFormat);
    EXPECT_EQ(S.ProzTyp, C.ReadOn ? 21 : 5);
    EXPECT_EQ(S.Language, C.ReadOn ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedNumberTest,
    ::testing::Values(NumberLine{"Plain", "3", 3, true}, NumberLine{"Negative", "-3", -3, true},
                      NumberLine{"PlusSign", "+3", 3, true},
                      NumberLine{"BlanksAndTrailingText", "  3 Intel", 3, true},
                      NumberLine{"Text", "abc", 2, false}, NumberLine{"DigitsThenLetters", "3x", 2, false},
                      NumberLine{"Empty", "", 2, false}, NumberLine{"SignsOnly", "+-3", 2, false},
                      NumberLine{"TooLarge", "2147483648", 2, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SettingsFileTest, EverythingKeptSurvivesSaveAndLoad) {
    Settings S;
    SetDefaultData(S, Folder());
    S.AktPort = 7;
    S.AktFileName = std::string(255, 'n');
    S.AktFilePath = "/home/tech/fw/";
    S.FileFormat = 8;
    S.ProzTyp = 240;
    S.FuseLow = -1;
    S.FuseHigh = 0;
    S.FuseExt = 2147483647;
    S.Language = 2;
    S.Dummy1 = -5;
    S.KestoCrmPrtNr = 3;
    S.AktVlSerNr = 1234;
    for (int I = 0; I < QUICK_LIST_LEN; ++I) {
        const auto Idx = static_cast<std::size_t>(I);
        S.FileNameAry[Idx] = "/fw/" + std::to_string(I) + ".s19";
        S.FileFormatAry[Idx] = I % 9;
        S.ProzTypAry[Idx] = 20 + I;
        S.FuseAry[Idx] = 16767457 + I;
    }
    ASSERT_TRUE(SaveDefaultData(S, Folder()));
    EXPECT_FALSE(std::filesystem::exists(Dir / "DefaultW.dat.vortan-tmp"));

    Settings Back;
    LoadDefaultData(Back, Folder());
    EXPECT_EQ(Back.AktPort, S.AktPort);
    EXPECT_EQ(Back.AktFileName, S.AktFileName);
    EXPECT_EQ(Back.AktFilePath, S.AktFilePath);
    EXPECT_EQ(Back.FileFormat, S.FileFormat);
    EXPECT_EQ(Back.ProzTyp, S.ProzTyp);
    EXPECT_EQ(Back.FuseLow, S.FuseLow);
    EXPECT_EQ(Back.FuseHigh, S.FuseHigh);
    EXPECT_EQ(Back.FuseExt, S.FuseExt);
    EXPECT_EQ(Back.Language, S.Language);
    EXPECT_EQ(Back.Dummy1, S.Dummy1);
    EXPECT_EQ(Back.KestoCrmPrtNr, S.KestoCrmPrtNr);
    EXPECT_EQ(Back.AktVlSerNr, S.AktVlSerNr);
    EXPECT_EQ(Back.FileNameAry, S.FileNameAry);
    EXPECT_EQ(Back.FileFormatAry, S.FileFormatAry);
    EXPECT_EQ(Back.ProzTypAry, S.ProzTypAry);
    EXPECT_EQ(Back.FuseAry, S.FuseAry);
}

TEST_F(SettingsFileTest, ALineBreakInsideANameCannotShiftTheLinesAfterIt) {
    Settings S;
    SetDefaultData(S, Folder());
    S.AktFileName = "/fw/a\r\n3";
    S.FileFormat = 1;
    ASSERT_TRUE(SaveDefaultData(S, Folder()));
    Settings Back;
    LoadDefaultData(Back, Folder());
    EXPECT_EQ(Back.AktFileName, "/fw/a");
    EXPECT_EQ(Back.FileFormat, 1);
    EXPECT_EQ(Back.AktVlSerNr, 1000);
}

TEST_F(SettingsFileTest, AFailedSaveKeepsTheOldFileWhole) {
    WriteBytes("DefaultW.dat", Lines({"3"}));
    // A folder of that name beside the file is no reason to fail; a full disk is.
    std::filesystem::create_directory(Dir / "DefaultW.dat.vortan-tmp");
    Settings S;
    SetDefaultData(S, Folder());
    {
        VORTAN_WRITE_LIMIT(Full, 16);
        EXPECT_FALSE(SaveDefaultData(S, Folder()));
    }
    EXPECT_EQ(ReadBytes("DefaultW.dat"), Lines({"3"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 2) << "nothing left beside it";
    EXPECT_TRUE(SaveDefaultData(S, Folder()));
}

TEST_F(SettingsFileTest, SaveIntoAMissingFolderReportsFailure) {
    Settings S;
    SetDefaultData(S, Folder());
    EXPECT_FALSE(SaveDefaultData(S, {Dir / "missing"}));
}

TEST_F(SettingsFileTest, AnUnreadableSettingsFileKeepsTheDefaultsAndIsLeftAlone) {
    // A folder of that name cannot be read as a file, and must not be replaced.
    std::filesystem::create_directory(Dir / "DefaultW.dat");
    Settings S;
    S.AktPort = 9;
    LoadDefaultData(S, Folder());
    EXPECT_EQ(S.AktPort, 1);
    EXPECT_TRUE(std::filesystem::is_directory(Dir / "DefaultW.dat"));
}

TEST_F(SettingsFileTest, AByteOrderMarkIsNoPartOfTheFirstLine) {
    std::vector<std::string> L = {"\xEF\xBB\xBF"
                                  "3",
                                  "/fw/a.hex",
                                  "6",
                                  "21",
                                  "0",
                                  "0",
                                  "115200",
                                  "2"};
    for (int I = 0; I < 8; ++I)
        L.insert(L.end(), {"", "0", "0", "0"});
    L.insert(L.end(), {"/fw/", "225", "217", "255"});
    WriteBytes("DefaultW.dat", Lines(L));
    Settings S;
    EXPECT_EQ(LoadDefaultData(S, Folder()), "");
    EXPECT_EQ(S.AktPort, 3);
    EXPECT_EQ(S.AktFileName, "/fw/a.hex");
    EXPECT_EQ(S.Language, 2);
    EXPECT_EQ(S.FuseLow, 0xE1);
    EXPECT_FALSE(std::filesystem::exists(Dir / "DefaultW.dat.bak"));
}

// A settings file that is there but not understood must not be replaced by defaults unseen.
enum class Kept { AsItIs, AsBackup, Untouched };
struct UnreadFile {
    const char* Name;
    std::string Content; // empty: a folder takes the file's name
    bool BackupBlocked;  // a folder takes the backup's name
    Kept Outcome;
    std::string Message;
};
void PrintTo(const UnreadFile& C, std::ostream* Os) {
    *Os << C.Name;
}

class UnreadFileTest : public SettingsFileTest, public ::testing::WithParamInterface<UnreadFile> {};

const std::string KEPT_GERMAN =
    "DefaultW.dat konnte nicht gelesen werden; es ist als DefaultW.dat.bak aufbewahrt.";
const std::string LEFT_GERMAN = "DefaultW.dat konnte nicht gelesen werden; die Datei bleibt unverändert, die "
                                "Einstellungen werden nicht gespeichert.";

TEST_P(UnreadFileTest, IsKeptAsBackupOrNeverOverwritten) {
    const UnreadFile& C = GetParam();
    if (C.Content.empty())
        std::filesystem::create_directory(Dir / "DefaultW.dat");
    else
        WriteBytes("DefaultW.dat", C.Content);
    if (C.BackupBlocked) std::filesystem::create_directory(Dir / "DefaultW.dat.bak");

    Settings S;
    EXPECT_EQ(LoadDefaultData(S, Folder()), C.Message);
    if (C.Outcome == Kept::AsBackup) {
        EXPECT_EQ(ReadBytes("DefaultW.dat.bak"), C.Content);
    }
    if (C.Outcome == Kept::AsItIs) {
        EXPECT_FALSE(std::filesystem::exists(Dir / "DefaultW.dat.bak"));
    }
    S.AktFileName = "/fw/b.hex";
    EXPECT_EQ(SaveDefaultData(S, Folder()), C.Outcome != Kept::Untouched);
    if (C.Outcome == Kept::Untouched) {
        if (!C.Content.empty()) {
            EXPECT_EQ(ReadBytes("DefaultW.dat"), C.Content);
        }
        return;
    }
    // The next start reads what the save wrote, without a word.
    Settings Next;
    EXPECT_EQ(LoadDefaultData(Next, Folder()), "");
    EXPECT_EQ(Next.AktFileName, "/fw/b.hex");
    if (C.Outcome == Kept::AsBackup) {
        EXPECT_EQ(ReadBytes("DefaultW.dat.bak"), C.Content);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadFileTest,
    ::testing::Values(
        UnreadFile{"EndsEarly", Lines({"3", "/fw/a.hex"}), false, Kept::AsItIs, ""},
        UnreadFile{"TextInANumberLine", Lines({"3", "/fw/a.hex", "abc"}), false, Kept::AsBackup, KEPT_GERMAN},
        UnreadFile{"DamageAfterTheLanguageLine",
                   Lines({"3", "/fw/a.hex", "6", "21", "0", "0", "115200", "2", "/q.hex", "x"}), false,
                   Kept::AsBackup, "DefaultW.dat could not be read; it is kept as DefaultW.dat.bak."},
        UnreadFile{"ByteOrderMarkOfUtf16",
                   "\xFF\xFE"
                   "3\r\n",
                   false, Kept::AsBackup, KEPT_GERMAN},
        UnreadFile{"BackupCannotBeMade", Lines({"3", "/fw/a.hex", "abc"}), true, Kept::Untouched,
                   LEFT_GERMAN},
        UnreadFile{"FolderInItsPlace", "", false, Kept::Untouched, LEFT_GERMAN}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
