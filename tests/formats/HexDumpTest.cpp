#include "formats/HexDump.h"

#include "../TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace vortan;

namespace {

class HexDumpTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        Mem.InitMemRout();
    }
    MemImage Mem;
};

TEST_F(HexDumpTest, WriterLaysOutSixteenBytesALineFromMemStartAdr) {
    for (int32_t A = 0; A < 17; ++A)
        Mem.WriteByte(A, A);
    ASSERT_EQ(SaveHexDump(Mem, Path("a.txt"), 2), "");
    EXPECT_EQ(ReadBytes("a.txt"), "000000    00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \r\n"
                                  "000010    10 \r\n");

    MemImage Shifted;
    Shifted.InitMemRout();
    for (int32_t A = 5; A < 5 + 33; ++A)
        Shifted.WriteByte(A, 0xAB);
    ASSERT_EQ(SaveHexDump(Shifted, Path("b.txt"), 2), "");
    const std::string Text = ReadBytes("b.txt");
    EXPECT_EQ(Text.substr(0, 10), "000005    ");
    EXPECT_NE(Text.find("\r\n000015    "), std::string::npos);
    EXPECT_NE(Text.find("\r\n000025    AB \r\n"), std::string::npos);
}

TEST_F(HexDumpTest, RoundTripKeepsAddressesBytesAndGaps) {
    for (int32_t A = 0x1230; A < 0x1230 + 1000; A += 3)
        Mem.WriteByte(A, (A * 13) & 0xFF);
    ASSERT_EQ(SaveHexDump(Mem, Path("r.txt"), 2), "");
    MemImage Back;
    Back.InitMemRout();
    ASSERT_EQ(LoadHexDump(Back, Path("r.txt"), 2), "");
    EXPECT_EQ(Back.MemStartAdr, Mem.MemStartAdr);
    EXPECT_EQ(Back.MemStopAdr, Mem.MemStopAdr);
    for (int32_t A = Mem.MemStartAdr - 1; A <= Mem.MemStopAdr + 1; ++A)
        ASSERT_EQ(Back.ByteAt(A), Mem.ByteAt(A)) << A;
}

struct ReaderCase {
    const char* Name;
    std::string Text;
    std::string WantResult;
    std::vector<std::pair<int32_t, int32_t>> WantBytes; // address, byte (the rest stays 255)

    friend void PrintTo(const ReaderCase& C, std::ostream* Os) { *Os << C.Name; }
};

const std::string BAD = "Hex-dump data not correct";

class HexDumpReaderTest : public HexDumpTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(HexDumpReaderTest, TokenRules) {
    const ReaderCase& C = GetParam();
    WriteBytes("in.txt", C.Text);
    Mem.WriteByte(0x500, 0x99); // old content: gone after any load that opened the file
    EXPECT_EQ(LoadHexDump(Mem, Path("in.txt"), 2), C.WantResult);
    int Stored = 0;
    for (int32_t A = 0; A < 0x600; ++A)
        Stored += Mem.ByteAt(A) != 255;
    EXPECT_EQ(Stored, static_cast<int>(C.WantBytes.size()));
    for (const auto& [Adr, B] : C.WantBytes)
        EXPECT_EQ(Mem.ByteAt(Adr), B) << "at " << Adr;
    if (C.WantBytes.empty()) {
        EXPECT_EQ(Mem.MemStartAdr, 2147483647);
        EXPECT_EQ(Mem.MemStopAdr, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HexDumpReaderTest,
    ::testing::Values(
        ReaderCase{"EmptyFile", "", "", {}}, ReaderCase{"AddressAlone", "0100\r\n", BAD, {}},
        ReaderCase{"LinesWithoutAddressContinue",
                   "0100 12\r\n34 56\r\n",
                   "",
                   {{0x100, 0x12}, {0x101, 0x34}, {0x102, 0x56}}},
        ReaderCase{"FirstLinesWithoutAddressStartAtZero", "7 8\n", "", {{0, 7}, {1, 8}}},
        ReaderCase{
            "HeadingSkipped", "Hex dump of x\r\n; note\r\n000010    01 02 \r\n", "", {{0x10, 1}, {0x11, 2}}},
        ReaderCase{"TabIsNoSeparator", "000010 01 02\t03 04\r\n", "", {{0x10, 1}}},
        ReaderCase{"TabInFirstDataToken", "000010 01\t02\r\n", BAD, {}},
        ReaderCase{"LowerCaseAndSingleDigits", "00000a 1 fe\r\n", "", {{0x0A, 1}, {0x0B, 0xFE}}},
        ReaderCase{
            "ThreeAndEightDigitAddresses", "100 12\r\n00000200 34\r\n", "", {{0x100, 0x12}, {0x200, 0x34}}},
        ReaderCase{"TrailingTextEndsTheLine",
                   "000000    41 42  |AB|\r\n000002 43 ASCII 44\r\n",
                   "",
                   {{0, 0x41}, {1, 0x42}, {2, 0x43}}},
        ReaderCase{"InvalidFirstDataToken", "0100 zz\r\n", BAD, {}},
        ReaderCase{"BlankLine", "0100 12\r\n   \r\n", BAD, {}},
        ReaderCase{"ErrorRemovesEarlierLines", "0100 12\r\n0101 34\r\n0102 G1\r\n0103 56\r\n", BAD, {}},
        ReaderCase{"CrOnlyAndNoFinalLineEnd", "0100 12\r0101 34", "", {{0x100, 0x12}, {0x101, 0x34}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(HexDumpTest, ErrorWhileAddingKeepsOldContentAndEarlierLines) {
    Mem.WriteByte(0x500, 0x99);
    WriteBytes("add.txt", "0100 01\r\n0101 02\r\n0102 03\r\n0103\r\n0104 05\r\n");
    Mem.ClrMemFlg = false;
    EXPECT_EQ(LoadHexDump(Mem, Path("add.txt"), 1), "Hex-dump Daten nicht korrekt");
    EXPECT_EQ(Mem.ByteAt(0x500), 0x99);
    EXPECT_EQ(Mem.ByteAt(0x102), 3);
    EXPECT_EQ(Mem.ByteAt(0x104), 255);
    EXPECT_EQ(Mem.MemStartAdr, 0x100);
    EXPECT_EQ(Mem.MemStopAdr, 0x500);
}

TEST_F(HexDumpTest, MessagesInBothLanguages) {
    MemImage Empty;
    Empty.InitMemRout();
    EXPECT_EQ(SaveHexDump(Empty, Path("x.txt"), 2), "No data in memory buffer");
    EXPECT_EQ(SaveHexDump(Empty, Path("x.txt"), 1), "Keine Daten im Speicher vorhanden");
    EXPECT_FALSE(std::filesystem::exists(Dir / "x.txt"));
    EXPECT_EQ(LoadHexDump(Mem, Path("none.txt"), 2), "File not found or disk not ready");
    EXPECT_EQ(LoadHexDump(Mem, Path("none.txt"), 1), "Datei nicht gefunden oder Diskette defekt");
    Mem.WriteByte(0, 1);
    EXPECT_EQ(SaveHexDump(Mem, Path("missing/x.txt"), 1), "Disk not ready");
}

} // namespace
