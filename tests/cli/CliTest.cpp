#include "../TempDir.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

class CliTest : public TempDirTest {
  protected:
    struct Run {
        int Status;
        std::string Out;
        std::string Err;
    };

    // Runs vortan-cli with the arguments, each quoted for the shell, with a home of the test's
    // own for the settings it keeps.
    Run Cli(const std::vector<std::string>& Args) const {
        std::string Cmd = "HOME='" + Path("home") + "' XDG_CONFIG_HOME= '" + std::string(VORTAN_CLI) + "'";
        for (const auto& A : Args)
            Cmd += " '" + A + "'";
        Cmd += " >'" + Path("stdout") + "' 2>'" + Path("stderr") + "'";
        const int Raw = std::system(Cmd.c_str());
        return {WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, ReadBytes("stdout"), ReadBytes("stderr")};
    }
};

TEST_F(CliTest, InfoPrintsBoundsAndDescriptorValues) {
    // Bootloader fields, magic, version 3, ATmega 328, fuses, title; the block's magic at 0x18.
    std::string Image(16, '\x11');
    Image += std::string("\0\0\x05\x0A\x08\x04\x01\x2A\xA5\x55\x07\x03\x22\xE2\xD8\xFD", 16) + "Box" + '\0';
    WriteBytes("fw.bin", Image);
    const Run R = Cli({"info", Path("fw.bin")});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Err, "");
    EXPECT_EQ(R.Out, "MemStartAdr: 0\n"
                     "MemStopAdr: 35\n"
                     "SigTyp: 7\n"
                     "DataInfo: Box  <Vers.: 3.1 >\n"
                     "FileInfo: Box                 \n"
                     "MainVersNr: 3\n"
                     "AppVersNr: 3\n"
                     "AppVersMin: 1\n"
                     "ProzNummer: 34 (ATMEGA 328)\n"
                     "ProzFuseL: 226\n"
                     "ProzFuseH: 216\n"
                     "ProzFuseE: 253\n"
                     "GTypNr: 42\n"
                     "AppBaudRate: 4\n"
                     "AppPageLen: 8\n"
                     "AppPgPrgTi: 10\n"
                     "AppEraseTi: 5\n"
                     "AdrSignatur: 24\n");
}

TEST_F(CliTest, TheDemoImageCarriesADescriptor) {
    const std::string Demo = std::string(VORTAN_SOURCE_DIR) + "/examples/demo.hex";
    for (const char* Format : {"hexdump", "1"}) {
        const Run R = Cli({"info", Demo, "--format", Format});
        EXPECT_EQ(R.Status, 0) << R.Err;
        EXPECT_NE(R.Out.find("SigTyp: 7\n"), std::string::npos) << R.Out;
        EXPECT_NE(R.Out.find("ProzNummer: 20 (ATMEGA 8)\n"), std::string::npos) << R.Out;
    }
}

TEST_F(CliTest, ConvertBinToHexDumpAndBackIsByteForByte) {
    std::string Image;
    for (int I = 0; I < 5000; ++I)
        Image.push_back(static_cast<char>((I * 31 + I / 256) & 0xFF));
    WriteBytes("in.bin", Image);
    ASSERT_EQ(Cli({"convert", Path("in.bin"), "--from", "bin", Path("mid.txt"), "--to", "hexdump"}).Status,
              0);
    EXPECT_EQ(ReadBytes("mid.txt").substr(0, 10), "000000    ");
    const Run R = Cli({"convert", "--to", "0", Path("mid.txt"), Path("out.bin"), "--from", "1"});
    ASSERT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(ReadBytes("out.bin"), Image);
}

// --json gives one object for the file commands too: info's values as its members, a failure
// as its outcome.
TEST_F(CliTest, InfoAndConvertAnswerJsonWithOneObject) {
    const std::string Demo = std::string(VORTAN_SOURCE_DIR) + "/examples/demo.hex";
    Run R = Cli({"--json", "info", Demo, "--format", "hexdump"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out.rfind("{\"outcome\":\"done\",\"exit\":0,", 0), 0U) << R.Out;
    EXPECT_NE(R.Out.find(",\"SigTyp\":7,"), std::string::npos) << R.Out;
    EXPECT_NE(R.Out.find(",\"ProzNummer\":20,\"ProzName\":\"ATMEGA 8\","), std::string::npos) << R.Out;
    EXPECT_EQ(R.Out.find('\n'), R.Out.size() - 1) << R.Out;

    WriteBytes("in.bin", std::string(100, '\x5A'));
    R = Cli({"convert", Path("in.bin"), Path("out.s19"), "--json"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out.rfind("{\"outcome\":\"done\",\"exit\":0,\"message\":\"\",\"bytes\":100,", 0), 0U)
        << R.Out;
    EXPECT_FALSE(ReadBytes("out.s19").empty());

    R = Cli({"--json", "--lang", "en", "info", Path("none.bin")});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Out.rfind("{\"outcome\":\"failed\",\"exit\":1,\"message\":\"File : " + Path("none.bin") +
                              " not found\"",
                          0),
              0U)
        << R.Out;
    EXPECT_EQ(R.Err, "");
}

TEST_F(CliTest, FailuresPrintTheResultTextInTheChosenLanguage) {
    Run R = Cli({"info", Path("none.bin")});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "File : " + Path("none.bin") + " not found\n");
    EXPECT_EQ(R.Out, "");
    R = Cli({"info", Path("none.txt"), "--format", "hexdump", "--lang", "de"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "Datei nicht gefunden oder Diskette defekt\n");
    WriteBytes("e.bin", "");
    R = Cli({"convert", Path("e.bin"), "--from", "bin", Path("e.txt"), "--to", "hexdump", "--lang", "de"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "Keine Daten im Speicher vorhanden\n");
}

// A file for a 32-bit part, or one whose address would turn negative, is no image: both
// commands fail with the format's message and write nothing.
struct OutsideCase {
    const char* Name;
    const char* Format;
    const char* Text;
    const char* Message;
};
class CliOutsideTest : public CliTest, public ::testing::WithParamInterface<OutsideCase> {};
void PrintTo(const OutsideCase& C, std::ostream* Os) {
    *Os << C.Name;
}

TEST_P(CliOutsideTest, InfoAndConvertExitWithTheMessageAndWriteNothing) {
    const OutsideCase& C = GetParam();
    WriteBytes("in", C.Text);
    Run R = Cli({"info", Path("in"), "--format", C.Format, "--lang", "en"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, std::string(C.Message) + "\n");
    EXPECT_EQ(R.Out, "");
    for (const char* To : {"bin", "ihex", "s3"}) {
        R = Cli({"convert", Path("in"), "--from", C.Format, Path("out"), "--to", To, "--lang", "en"});
        EXPECT_EQ(R.Status, 1) << To;
        EXPECT_EQ(R.Err, std::string(C.Message) + "\n") << To;
        EXPECT_FALSE(std::filesystem::exists(Path("out"))) << To;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, CliOutsideTest,
    ::testing::Values(OutsideCase{"IntelAt08000000h", "ihex", ":020000040800F2\r\n:0100000033CC\r\n",
                                  "Intel-hex-file address too big (max FFFFFF) in Line : 2"},
                      OutsideCase{"IntelNegative", "ihex", ":02000004FFFFFC\r\n:01FFF00033DD\r\n",
                                  "Intel-hex-file address too big (max FFFFFF) in Line : 2"},
                      OutsideCase{"MotorolaAt08000000h", "s3", "S0030000FC\r\nS3060800000001F0\r\n",
                                  "Motorola-hex-file address too big (max FFFFFF) in Line : 2"},
                      OutsideCase{"MotorolaNegative", "s3", "S306FFFFFFF00109\r\n",
                                  "Motorola-hex-file address too big (max FFFFFF) in Line : 1"},
                      OutsideCase{"HexDumpNegative", "hexdump", "FFFFFFF0 01\r\n",
                                  "Hex-dump address too big (max FFFFFF) in Line : 1"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Writing beside a file and renaming it over must not get round the file's own protection.
TEST_F(CliTest, AReadOnlyTargetIsRefusedAndKeptForAnOrdinaryUser) {
    WriteBytes("in.bin", "\x01\x02");
    WriteBytes("out.hex", "kept");
    std::filesystem::permissions(Path("out.hex"), std::filesystem::perms::owner_read);
    ASSERT_EQ(std::system(("chown -R nobody '" + Dir.string() + "'").c_str()), 0);
    const std::string Cmd = "setpriv --reuid=nobody --regid=nogroup --clear-groups '" +
                            std::string(VORTAN_CLI) + "' convert '" + Path("in.bin") + "' --from bin '" +
                            Path("out.hex") + "' --to ihex --lang en 2>'" + Path("stderr") + "'";
    const int Raw = std::system(Cmd.c_str());
    EXPECT_EQ(WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, 1);
    EXPECT_EQ(ReadBytes("stderr"), "Disk not ready\n");
    EXPECT_EQ(ReadBytes("out.hex"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 3) << "nothing left beside it";
}

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

// The error first, then one line that points at the help; never the whole usage.
TEST_P(CliUsageTest, BadUsageExitsWithTwo) {
    const Run R = Cli(GetParam());
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Err.rfind("vortan-cli: ", 0), 0u) << R.Err;
    EXPECT_EQ(std::count(R.Err.begin(), R.Err.end(), '\n'), 2) << R.Err;
    EXPECT_NE(R.Err.find("\nMehr mit 'vortan-cli "), std::string::npos) << R.Err;
    EXPECT_EQ(R.Out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CliUsageTest,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"show", "a.bin"},
                      std::vector<std::string>{"info"}, std::vector<std::string>{"info", "a.bin", "b.bin"},
                      std::vector<std::string>{"info", "a.bin", "--format", "ihex2"},
                      std::vector<std::string>{"info", "a.bin", "--format", "9"},
                      std::vector<std::string>{"info", "a.bin", "--format"},
                      std::vector<std::string>{"info", "a.bin", "--lang", "fr"},
                      std::vector<std::string>{"info", "a.bin", "--from", "bin"},
                      std::vector<std::string>{"info", "a.bin", "--format", "bin", "--format", "s1"},
                      std::vector<std::string>{"convert", "a.bin", "--from", "bin", "b.txt"},
                      std::vector<std::string>{"convert", "a.dat", "b.txt", "--to", "s3"},
                      std::vector<std::string>{"info", "a.bin", "--format=ihex2"},
                      std::vector<std::string>{"info", "--json=yes", "a.bin"},
                      std::vector<std::string>{"convert", "a.bin", "--from", "bin", "--to", "s3"},
                      std::vector<std::string>{"convert", "a", "--from", "bin", "b", "--to", "s3", "--format",
                                               "1"}),
    [](const auto& Info) {
        // The index keeps two lines apart that differ only in punctuation.
        std::string Name = "Line" + std::to_string(Info.index);
        for (const std::string& Arg : Info.param) {
            Name += '_';
            for (char C : Arg)
                if (std::isalnum(static_cast<unsigned char>(C))) Name += C;
        }
        return Name;
    });

class CliBoxUsageTest : public CliTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(CliBoxUsageTest, BadBoxCommandLinesExitWithTwoBeforeAnyPortIsOpened) {
    WriteBytes("a.bin", std::string(64, '\x11'));
    std::vector<std::string> Args = {"--folder", Path(""), "--port", Path("no-such-tty")};
    for (const std::string& A : GetParam())
        Args.push_back(A == "FILE" ? Path("a.bin") : A);
    const Run R = Cli(Args);
    EXPECT_EQ(R.Status, 2) << R.Err;
    EXPECT_EQ(R.Out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CliBoxUsageTest,
    ::testing::Values(std::vector<std::string>{"program"}, std::vector<std::string>{"ports", "extra"},
                      std::vector<std::string>{"program", "FILE", "--fuses"},
                      std::vector<std::string>{"program", "FILE", "--erase"},
                      std::vector<std::string>{"verify", "FILE", "--verify"},
                      std::vector<std::string>{"--baud", "fast", "identify"},
                      std::vector<std::string>{"--lang", "fr", "identify"},
                      std::vector<std::string>{"program", "FILE", "--format", "bin", "--proc", "atmega999"},
                      std::vector<std::string>{"program", "FILE", "--format", "bin", "--fuses", "E4"},
                      std::vector<std::string>{"program", "FILE", "--format", "bin", "--fuses",
                                               "E4,D1,FF,00"},
                      std::vector<std::string>{"program", "FILE", "--format", "bin", "--fuses", "E4,XY"},
                      std::vector<std::string>{"read", "out.bin", "--format", "elf"}));

// The conventions command-line users bring: global options anywhere, --opt=value, --, the
// format from the name, --version, short usage errors, one JSON object under --json.
struct Convention {
    const char* Name;
    std::vector<std::string> Args; // HEX stands for a small Intel HEX file
    int Exit;
    const char* Out; // stdout starts with this
    const char* Err; // stderr is exactly this
};

void PrintTo(const Convention& C, std::ostream* Os) {
    *Os << C.Name;
}

class CliConvention : public CliTest, public ::testing::WithParamInterface<Convention> {};

TEST_P(CliConvention, HoldsAsUsersExpect) {
    const Convention& C = GetParam();
    WriteBytes("f.hex", ":10000000000102030405060708090A0B0C0D0E0F78\n:00000001FF\n");
    std::vector<std::string> Args;
    for (const std::string& A : C.Args)
        Args.push_back(A == "HEX" ? Path("f.hex") : A);
    const Run R = Cli(Args);
    EXPECT_EQ(R.Status, C.Exit) << R.Err;
    EXPECT_EQ(R.Out.rfind(C.Out, 0), 0U) << R.Out;
    EXPECT_EQ(R.Err, C.Err);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CliConvention,
    ::testing::Values(
        Convention{"GlobalOptionBeforeFileCommand",
                   {"--lang", "en", "info", "HEX", "--format", "ihex"},
                   0,
                   "MemStartAdr: 0\nMemStopAdr: 15\n",
                   ""},
        Convention{"InlineValuesAndDoubleDash",
                   {"info", "--lang=en", "--format=ihex", "--", "HEX"},
                   0,
                   "MemStartAdr: 0\nMemStopAdr: 15\n",
                   ""},
        Convention{
            "InfoTakesTheFormatFromTheName", {"info", "HEX"}, 0, "MemStartAdr: 0\nMemStopAdr: 15\n", ""},
        Convention{"Version", {"--version"}, 0, "vortan-cli 6.", ""},
        Convention{"SlotOutOfRangeSaysTheRange",
                   {"--lang", "en", "--port", "/dev/null", "store", "HEX", "--slot", "17"},
                   2,
                   "",
                   "vortan-cli: slot must be 1–16\nTry 'vortan-cli store --help'.\n"},
        // Fresh settings speak German, and so does bad usage without --lang.
        Convention{"UsageInTheSettingsLanguage",
                   {"info", "HEX", "--format=elf"},
                   2,
                   "",
                   "vortan-cli: Unbekanntes Format: --format elf\nMehr mit 'vortan-cli info --help'.\n"},
        Convention{"UnknownCommandUnderJsonIsOneObject",
                   {"--lang", "en", "--json", "bogus"},
                   2,
                   "{\"outcome\":\"usage\",\"exit\":2,\"message\":\"unknown command: bogus\"",
                   ""},
        Convention{"CommandUsageUnderJsonIsOneObject",
                   {"store", "HEX", "--slot=0", "--json", "--lang", "en", "--port", "/dev/null"},
                   2,
                   "{\"outcome\":\"usage\",\"exit\":2,\"message\":\"slot must be 1–16\"",
                   ""}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(CliTest, EveryCommandHasItsHelp) {
    const Run All = Cli({"--help"});
    EXPECT_EQ(All.Status, 0);
    for (const char* Cmd : {"ports", "identify", "program", "verify", "read", "erase", "lock", "slots",
                            "erase-slots", "fixture-update", "box-update", "dump", "info", "convert"}) {
        const Run R = Cli({Cmd, "--help"});
        EXPECT_EQ(R.Status, 0) << Cmd;
        EXPECT_EQ(R.Out.rfind(std::string("usage: vortan-cli [global options] ") + Cmd, 0), 0U) << R.Out;
        EXPECT_NE(All.Out.find(std::string("  ") + Cmd), std::string::npos) << Cmd;
    }
}

} // namespace
