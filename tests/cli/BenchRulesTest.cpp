// The production bench's rules, one row each: vortan-cli against vortan-sim over a pty, judged
// by the exit status, the JSON fields and what the simulator's dump says the target holds.
#include "CliSimFixture.h"
#include "config/SettingsFile.h"
#include "formats/RWFiles.h"

#include <functional>

namespace vortan::test {
namespace {

struct Rule {
    const char* Name;
    std::vector<std::string> SimArgs;
    // The image: its byte count and the file name it is written to (the extension picks the
    // writer's format).
    int Bytes;
    const char* File;
    std::vector<std::string> Args; // FILE stands for the image's path
    int Exit;
    std::vector<std::string> JsonHas;
    // What the target holds afterwards: "blank" (flash untouched), "image", or "" (not checked).
    const char* Flash;
    const char* Fuses; // target-fuses.txt, or nullptr
};

class BenchRule : public CliSim, public ::testing::WithParamInterface<Rule> {};

TEST_P(BenchRule, ExitFieldsAndTargetAsTheRuleSays) {
    const Rule& C = GetParam();
    StartSim(C.SimArgs);
    const std::string Image = WriteImage("img.bin", C.Bytes);
    if (std::string(C.File) != "img.bin") {
        MemImage Mem;
        Mem.InitMemRout();
        ASSERT_EQ(LoadFile(Mem, Path("img.bin"), 0, ENGLISH), "");
        ASSERT_EQ(SaveFile(Mem, Path(C.File), 2, ENGLISH), "");
    }
    std::vector<std::string> Args = {"--json"};
    for (const std::string& A : C.Args)
        Args.push_back(A == "FILE" ? Path(C.File) : A);
    const Run R = Cli(Args);
    EXPECT_EQ(R.Status, C.Exit) << R.Out << R.Err;
    EXPECT_EQ(R.Out.rfind("{\"outcome\":", 0), 0U) << R.Out;
    EXPECT_EQ(R.Out.find('\n'), R.Out.size() - 1) << "one JSON object: " << R.Out;
    for (const std::string& Has : C.JsonHas)
        EXPECT_NE(R.Out.find(Has), std::string::npos) << Has << " in " << R.Out;
    const std::string Flash = Dump("target-flash.bin");
    if (std::string(C.Flash) == "blank") {
        EXPECT_EQ(Flash.find_first_not_of('\xFF'), std::string::npos);
    } else if (std::string(C.Flash) == "image") {
        EXPECT_EQ(Flash.substr(0, Image.size()), Image);
    }
    if (C.Fuses) {
        EXPECT_EQ(ReadBytes("dump/target-fuses.txt"), C.Fuses);
    }
}

const std::vector<std::string> BIN = {"--format", "bin"};

std::vector<std::string> With(std::vector<std::string> A, const std::vector<std::string>& More) {
    A.insert(A.end(), More.begin(), More.end());
    return A;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BenchRule,
    ::testing::Values(Rule{"NoPartNamedIsUsage",
                           {"--target", "23"},
                           500,
                           "img.bin",
                           With({"program", "FILE"}, BIN),
                           2,
                           {"\"outcome\":\"usage\"", "--proc NAME"},
                           "blank",
                           nullptr},
                      Rule{"FusesNotGivenAreNotWritten",
                           {"--target", "23"},
                           500,
                           "img.bin",
                           With({"program", "FILE", "--proc", "atmega32"}, BIN),
                           0,
                           {"\"fuses\":\"not written\"", "\"part\":\"ATMEGA 32\"", "\"verified\":true"},
                           "image",
                           "low=FF\nhigh=FF\next=FF\nlock=FC\n"},
                      Rule{"NoFusesSkipsGivenOnes",
                           {"--target", "23"},
                           500,
                           "img.bin",
                           With({"program", "FILE", "--proc", "23", "--fuses", "E4,D1", "--no-fuses"}, BIN),
                           2,
                           {"\"outcome\":\"usage\""},
                           "blank",
                           nullptr},
                      Rule{"ImageLargerThanTheFlashIsRefused",
                           {"--target", "50"},
                           1500,
                           "img.bin",
                           With({"program", "FILE", "--proc", "attiny13"}, BIN),
                           1,
                           {"\"outcome\":\"failed\"", "1500 > 1024"},
                           "blank",
                           "low=FF\nhigh=FF\next=FF\nlock=FF\n"},
                      Rule{"UnknownComNameIsUsage",
                           {"--target", "23"},
                           500,
                           "img.bin",
                           With({"--port", "COM9", "program", "FILE", "--proc", "23"}, BIN),
                           2,
                           {"COM9"},
                           "blank",
                           nullptr},
                      Rule{"FailureSaysPhaseAddressCause",
                           {"--target", "23", "--silent-target", "200"},
                           3000,
                           "img.bin",
                           With({"program", "FILE", "--proc", "23"}, BIN),
                           1,
                           {"\"phase\":\"write\"", "\"cause\":\"no-reply\"", "\"address\":"},
                           "",
                           nullptr},
                      Rule{"VanishedBoxIsExitThree",
                           {"--target", "23", "--vanish-after", "3000"},
                           6000,
                           "img.bin",
                           With({"program", "FILE", "--proc", "23"}, BIN),
                           3,
                           {"\"cause\":\"box-gone\""},
                           "",
                           nullptr},
                      Rule{"ExtensionGivesTheFormat",
                           {"--target", "23"},
                           700,
                           "img.hex",
                           {"program", "FILE", "--proc", "m32", "--no-fuses"},
                           0,
                           {"\"outcome\":\"done\"", "\"bytes\":700"},
                           "image",
                           nullptr},
                      Rule{"GccPartName",
                           {"--target", "34"},
                           700,
                           "img.bin",
                           With({"program", "FILE", "--proc", "atmega328p"}, BIN),
                           0,
                           {"\"part_code\":34"},
                           "image",
                           nullptr},
                      Rule{"AvrdudeIdOfAnAt90sPart",
                           {"--target", "5"},
                           300,
                           "img.bin",
                           With({"program", "FILE", "--proc", "8515"}, BIN),
                           0,
                           {"\"part_code\":5"},
                           "image",
                           nullptr},
                      Rule{"FuseByteThePartLacksIsUsage",
                           {"--target", "23"},
                           500,
                           "img.bin",
                           With({"program", "FILE", "--proc", "m32", "--fuses", "E4,D1,FD"}, BIN),
                           2,
                           {"\"outcome\":\"usage\"", "(ATMEGA 32: 2)"},
                           "blank",
                           "low=FF\nhigh=FF\next=FF\nlock=FF\n"},
                      Rule{"TinyTakesItsExtendedFuse",
                           {"--target", "40"},
                           500,
                           "img.bin",
                           With({"program", "FILE", "--proc", "t2313", "--fuses", "64,DF,FE"}, BIN),
                           0,
                           {"\"fuses\":\"written, not verifiable\"",
                            "\"fuse_values\":{\"low\":\"64\",\"high\":\"DF\",\"ext\":\"FE\"}"},
                           "image",
                           "low=64\nhigh=DF\next=FE\nlock=FC\n"},
                      Rule{"FailureBeforeTheWriteWritesNeitherFusesNorLock",
                           {"--target", "23", "--silent-target", "0"},
                           500,
                           "img.bin",
                           With({"program", "FILE", "--proc", "23", "--fuses", "E4,D1"}, BIN),
                           1,
                           {"\"fuses\":\"not written\"", "\"lock\":\"not written\"",
                            "\"fuse_values\":{\"low\":\"E4\",\"high\":\"D1\"}"},
                           "blank",
                           "low=FF\nhigh=FF\next=FF\nlock=FF\n"},
                      // Past its end a flash reads again from 0: only the part on the cable bounds a dump.
                      Rule{"DumpFlashNeedsThePart",
                           {"--target", "20"},
                           100,
                           "img.bin",
                           {"dump", "flash", "0"},
                           2,
                           {"\"outcome\":\"usage\"", "--proc NAME"},
                           "",
                           nullptr},
                      Rule{"DumpBeyondThePartsFlashIsRefused",
                           {"--target", "20"},
                           100,
                           "img.bin",
                           {"dump", "flash", "2000", "--proc", "m8"},
                           1,
                           {"\"outcome\":\"failed\"", "ausserhalb des Flash-Speichers"},
                           "",
                           nullptr},
                      Rule{"UnknownPartNameIsUsage",
                           {"--target", "23"},
                           700,
                           "img.bin",
                           With({"program", "FILE", "--proc", "m99"}, BIN),
                           2,
                           {"vortan-cli parts"},
                           "blank",
                           nullptr}),
    [](const auto& I) { return std::string(I.param.Name); });

// The record a run leaves for the file must not turn the settings' fuses into named ones: the
// same command the next time still writes none.
TEST_F(CliSim, FusesNotGivenStayUnwrittenOnTheNextRun) {
    StartSim({"--target", "23"});
    WriteImage("img.bin", 500);
    for (int Pass = 1; Pass <= 2; ++Pass) {
        const Run R = Cli(With({"--json", "program", Path("img.bin"), "--proc", "atmega32"}, BIN));
        EXPECT_EQ(R.Status, 0) << "pass " << Pass << ": " << R.Out << R.Err;
        EXPECT_NE(R.Out.find("\"fuses\":\"not written\""), std::string::npos)
            << "pass " << Pass << ": " << R.Out;
    }
    EXPECT_EQ(Dump("target-fuses.txt"), "low=FF\nhigh=FF\next=FF\nlock=FC\n");
}

// The settings' extended fuse (00 here) is no fuse anybody named: --fuses L,H writes two bytes,
// and the record the run leaves does not bring the third one back.
TEST_F(CliSim, OnlyTheNamedFuseBytesAreWritten) {
    Settings S;
    S.ProzTyp = ATMEGA128;
    S.FuseExt = 0x00;
    ASSERT_TRUE(SaveDefaultData(S, ProgramFolder{Dir}));
    StartSim({"--target", "25"});
    WriteImage("img.bin", 500);
    const Run R =
        Cli(With({"--json", "program", Path("img.bin"), "--proc", "m128", "--fuses", "E4,D1"}, BIN));
    EXPECT_EQ(R.Status, 0) << R.Out << R.Err;
    EXPECT_NE(R.Out.find("\"fuse_values\":{\"low\":\"E4\",\"high\":\"D1\"}"), std::string::npos) << R.Out;
    Cli(With({"program", Path("img.bin")}, BIN));
    EXPECT_EQ(Dump("target-fuses.txt"), "low=E4\nhigh=D1\next=FF\nlock=FC\n");
}

// A file without a descriptor or a record has no processor of its own: storing it leaves no
// record that would name the settings' processor and fuses for it.
TEST_F(CliSim, StoreLeavesNoRecordForAFileWhoseProcessorNobodyNamed) {
    StartSim({"--target", "23"});
    WriteImage("plain.bin", 300);
    ASSERT_EQ(Cli(With({"store", Path("plain.bin"), "--slot", "2"}, BIN)).Status, 0);
    const Run R = Cli(With({"--json", "program", Path("plain.bin")}, BIN));
    EXPECT_EQ(R.Status, 2) << R.Out;
    EXPECT_EQ(Dump("target-flash.bin").find_first_not_of('\xFF'), std::string::npos);
}

} // namespace
} // namespace vortan::test
