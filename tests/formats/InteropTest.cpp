// Files written by objcopy, avr-objcopy and srec_cat load to the right bytes, and those tools
// read our files back to the same bytes.

#include "FormatsTestSupport.h"
#include "formats/RWFiles.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace vortan;
using namespace vortan::test;

namespace {

// Blinks a table of patterns on port B; the table sits in flash behind the code.
constexpr const char* AVR_PROGRAM = R"(#include <avr/io.h>
#include <avr/pgmspace.h>
static const uint8_t Pattern[] PROGMEM = {1, 3, 7, 15, 31, 63, 127, 255, 127, 63, 31, 15, 7, 3, 1, 0};
int main(void) {
    DDRB = 0xFF;
    for (uint8_t I = 0;; I = (I + 1) & 15) {
        PORTB = pgm_read_byte(&Pattern[I]);
        for (volatile uint16_t D = 0; D < 20000; ++D) {}
    }
}
)";

std::string Hex(int64_t V) {
    std::ostringstream S;
    S << "0x" << std::hex << V;
    return S.str();
}

std::vector<uint8_t> BytesOf(const std::string& Text) {
    return {Text.begin(), Text.end()};
}

class Interop : public FormatTest {
  protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP()
            << "the peer tools (srec_cat, objcopy, avr-gcc) are the build machine's, run by its shell";
#endif
        FormatTest::SetUp();
    }

    // An S3 file of the blocks, written by srec_cat from one binary per block.
    std::string ToolSource(const std::vector<Block>& Blocks) {
        std::string Command = "srec_cat";
        for (std::size_t I = 0; I < Blocks.size(); ++I) {
            const std::string Name = "block" + std::to_string(I) + ".bin";
            WriteBytes(Name, std::string(Blocks[I].Bytes.begin(), Blocks[I].Bytes.end()));
            Command += " " + Path(Name) + " -binary -offset " + Hex(Blocks[I].Start);
        }
        Command += " -o " + Path("source.s3") + " -motorola -address-length=4";
        RunTool(Command);
        return Path("source.s3");
    }

    void ExpectBlocks(const std::string& Name, int32_t Format, const std::vector<Block>& Blocks) {
        SCOPED_TRACE(Name);
        ASSERT_EQ(LoadFile(Mem, Path(Name), Format, ENGLISH), "");
        for (const Block& B : Blocks) {
            const std::vector<uint8_t> Got(Mem.Data() + B.Start, Mem.Data() + B.Start + B.Bytes.size());
            EXPECT_EQ(Got, B.Bytes) << "block at " << Hex(B.Start);
        }
        EXPECT_EQ(Mem.MemStartAdr, Blocks.front().Start);
    }

    void ExpectSameStop(const std::vector<Block>& Blocks) {
        EXPECT_EQ(Mem.MemStopAdr, Blocks.back().Start + static_cast<int32_t>(Blocks.back().Bytes.size()) - 1);
    }

    // Our file, turned back into a binary from MemStartAdr on by srec_cat and by objcopy.
    void ExpectToolsReadBack(const std::string& Name, const char* SrecFormat, const char* BfdFormat) {
        SCOPED_TRACE(Name);
        const std::vector<uint8_t> Expected = ImageBytes(Mem);
        RunTool("srec_cat " + Path(Name) + " " + SrecFormat + " -offset -" + Hex(Mem.MemStartAdr) + " -o " +
                Path("srec.bin") + " -binary");
        EXPECT_EQ(BytesOf(ReadBytes("srec.bin")), Expected) << "srec_cat";
        if (!BfdFormat) return;
        RunTool(std::string("objcopy -I ") + BfdFormat + " -O binary " + Path(Name) + " " + Path("bfd.bin"));
        EXPECT_EQ(BytesOf(ReadBytes("bfd.bin")), Expected) << "objcopy";
    }
};

TEST_F(Interop, AvrProgramLoadsToTheBytesOfItsBinary) {
    WriteBytes("blink.c", AVR_PROGRAM);
    RunTool("avr-gcc -mmcu=atmega328p -Os -o " + Path("blink.elf") + " " + Path("blink.c"));
    const std::string Sections = " -j .text -j .data " + Path("blink.elf") + " ";
    RunTool("avr-objcopy -O binary" + Sections + Path("blink.bin"));
    RunTool("avr-objcopy -O ihex" + Sections + Path("blink.hex"));
    RunTool("avr-objcopy -O srec" + Sections + Path("blink.srec"));
    RunTool("avr-objcopy -O tekhex" + Sections + Path("blink.tekhex"));
    RunTool("srec_cat " + Path("blink.hex") + " -intel -o " + Path("blink.tek") + " -tektronix");
    RunTool("srec_cat " + Path("blink.hex") + " -intel -o " + Path("blink.xtek") + " -tektronix-extended");
    const std::vector<Block> Program{{0, BytesOf(ReadBytes("blink.bin"))}};
    ASSERT_GT(Program[0].Bytes.size(), 100u);
    for (const auto& [Name, Format] :
         std::vector<std::pair<std::string, int32_t>>{{"blink.hex", IntStHex},
                                                      {"blink.srec", MotS1},
                                                      {"blink.tek", TektHex},
                                                      {"blink.xtek", TektExHex}}) {
        ExpectBlocks(Name, Format, Program);
        ExpectSameStop(Program);
    }
    // objcopy's extended Tektronix carries symbol blocks and fills its last block up with zeros.
    ExpectBlocks("blink.tekhex", TektExHex, Program);
}

TEST_F(Interop, ToolFilesAboveSixtyFourKiBLoadAtTheirAddresses) {
    const std::vector<Block> All{{0x100, RandomBytes(300, 1)},      {0xFFF3, RandomBytes(0x50, 2)},
                                 {0x2A001, RandomBytes(777, 3)},    {0xF0000, RandomBytes(0x100, 4)},
                                 {0x3FFF00, RandomBytes(0x180, 5)}, // above 1 MiB, across a 64 KiB boundary
                                 {0xABCDE0, RandomBytes(0x40, 6)}}; // six address digits in Tektronix

    const std::string Source = ToolSource(All);
    RunTool("srec_cat " + Source + " -o " + Path("srec.hex") + " -intel -address-length=4");
    RunTool("srec_cat " + Source + " -o " + Path("srec.s2") + " -motorola -address-length=3");
    RunTool("objcopy -I srec -O ihex " + Source + " " + Path("bfd.hex"));
    RunTool("objcopy -I srec -O srec --srec-forceS3 " + Source + " " + Path("bfd.s3"));
    // Records of 251 bytes: lines of 514 characters.
    RunTool("objcopy -I srec -O srec --srec-len=255 " + Source + " " + Path("long.s3"));
    RunTool("srec_cat " + Source + " -o " + Path("srec.xtek") + " -tektronix-extended");
    ASSERT_NE(ReadBytes("srec.hex").find(":02000004"), std::string::npos);
    ASSERT_NE(ReadBytes("long.s3").find("\nS2FF"), std::string::npos);
    for (const auto& [Name, Format] :
         std::vector<std::pair<std::string, int32_t>>{{"source.s3", MotS3},
                                                      {"srec.hex", IntExHex},
                                                      {"srec.s2", MotS2},
                                                      {"bfd.hex", IntStHex},
                                                      {"bfd.s3", MotS3},
                                                      {"long.s3", MotS3},
                                                      {"srec.xtek", TektExHex}}) {
        ExpectBlocks(Name, Format, All);
        ExpectSameStop(All);
    }
    // objcopy gives each block the address digits it needs: six from 100000h on.
    RunTool("objcopy -I srec -O tekhex " + Source + " " + Path("bfd.tekhex"));
    ASSERT_NE(ReadBytes("bfd.tekhex").find("6ABCDE0"), std::string::npos);
    ExpectBlocks("bfd.tekhex", TektExHex, All);
}

TEST_F(Interop, ToolsReadOurIntelHexAtEveryAddress) {
    const std::vector<std::vector<Block>> Images{
        {{0x0, RandomBytes(0x10020, 1)}},    // classic layout with segment records
        {{0x5, RandomBytes(0x10020, 2)}},    // odd start crossing a block
        {{0x12345, RandomBytes(0x100, 3)}},  // starts above 10000h
        {{0xFFFE3, RandomBytes(0x40, 4)}},   // crosses 100000h
        {{0xFFFF80, RandomBytes(0x80, 5)}}}; // ends at the last address
    for (const auto& Image : Images) {
        FillImage(Mem, Image);
        ASSERT_EQ(SaveFile(Mem, Path("ours.hex"), IntStHex, ENGLISH), "");
        ExpectToolsReadBack("ours.hex", "-intel", "ihex");
    }
}

TEST_F(Interop, ToolsReadOurMotorolaAndTektronixFiles) {
    FillImage(Mem, {{0x7, RandomBytes(0x1000, 6)}, {0xFFF0, RandomBytes(0x10, 7)}});
    for (const auto& [Name, Format] : std::vector<std::pair<std::string, int32_t>>{
             {"ours.s1", MotS1}, {"ours.s2", MotS2}, {"ours.s3", MotS3}}) {
        ASSERT_EQ(SaveFile(Mem, Path(Name), Format, ENGLISH), "");
        ExpectToolsReadBack(Name, "-motorola", "srec");
    }
    // objcopy takes extended Tektronix only with section symbol blocks, which we do not write.
    ASSERT_EQ(SaveFile(Mem, Path("ours.tek"), TektHex, ENGLISH), "");
    ExpectToolsReadBack("ours.tek", "-tektronix", nullptr);
    ASSERT_EQ(SaveFile(Mem, Path("ours.xtek"), TektExHex, ENGLISH), "");
    ExpectToolsReadBack("ours.xtek", "-tektronix-extended", nullptr);

    FillImage(Mem, {{0x123456, RandomBytes(0x300, 8)}});
    for (const auto& [Name, Format] :
         std::vector<std::pair<std::string, int32_t>>{{"high.s2", MotS2}, {"high.s3", MotS3}}) {
        ASSERT_EQ(SaveFile(Mem, Path(Name), Format, ENGLISH), "");
        ExpectToolsReadBack(Name, "-motorola", "srec");
    }
}

} // namespace
