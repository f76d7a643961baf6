#include "../TempDir.h"

#include <cstdlib>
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

    // Runs vortan-cli with the arguments, each quoted for the shell.
    Run Cli(const std::vector<std::string>& Args) const {
        std::string Cmd = "'" + std::string(VORTAN_CLI) + "'";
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

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(CliUsageTest, BadUsageExitsWithTwo) {
    const Run R = Cli(GetParam());
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Err.rfind("usage: vortan-cli", 0), 0u) << R.Err;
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
                      std::vector<std::string>{"convert", "a.bin", "b.txt", "--to", "s3"},
                      std::vector<std::string>{"convert", "a.bin", "--from", "bin", "--to", "s3"},
                      std::vector<std::string>{"convert", "a", "--from", "bin", "b", "--to", "s3", "--format",
                                               "1"}));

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
