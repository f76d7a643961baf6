#include "FormatsTestSupport.h"
#include "formats/RWFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace vortan;
using namespace vortan::test;

namespace {

INSTANTIATE_TEST_SUITE_P(
    IntelHex, ReadCases,
    ::testing::Values(
        ReadCase{"RecordsAfterEndRecordLoad",
                 IntStHex,
                 ":0100000033CC\r\n:00000001FF\r\n:020010001122BB\r\n",
                 "",
                 {{0, 0x33}, {0x10, 0x11}, {0x11, 0x22}}},
        ReadCase{"CountZeroSkipsAnyTypeAndChecksum",
                 IntStHex,
                 ":00000001AA\r\n:00ZZZZ99\r\n:0100000033CC\r\n",
                 "",
                 {{0, 0x33}}},
        ReadCase{"SegmentRecordWithOtherCountKeepsItsFields",
                 IntStHex,
                 ":040000021000EA\r\n:020010001122BB\r\n",
                 "",
                 {{0x10010, 0x11}, {0x10011, 0x22}}},
        ReadCase{"SegmentAndLinearBasesAdd",
                 IntStHex,
                 ":020000021000EC\r\n:020010001122BB\r\n:020000040001F9\r\n:0100000033CC\r\n",
                 "",
                 {{0x10010, 0x11}, {0x10011, 0x22}, {0x20000, 0x33}}},
        ReadCase{"RecordRunsOnPastOffsetFFFF",
                 IntStHex,
                 ":10FFF800000102030405060708090A0B0C0D0E0F81\r\n",
                 "",
                 {{0xFFF8, 0}, {0xFFFF, 7}, {0x10000, 8}, {0x10007, 15}}},
        ReadCase{"StartAddressRecordsPassWithAnyChecksum",
                 IntStHex,
                 ":0400000500000100FF\r\n:03000003123456\r\n:0100000033CC\r\n",
                 "",
                 {{0, 0x33}}},
        ReadCase{"LineFeedFilesDropBlanksInsideRecords",
                 IntStHex,
                 ":01 0000 00 33 CC\n\t:02 0010 00 1122 BB\n",
                 "",
                 {{0, 0x33}, {0x10, 0x11}, {0x11, 0x22}}},
        ReadCase{"CarriageReturnFilesKeepBlanks",
                 IntStHex,
                 ":0100000033CC\r\n:01 0000 00 33 CC\r\n",
                 "Adress word wrong in Line : 2",
                 {}},
        ReadCase{"MarkerBelowLineOneIsPlainText",
                 IntStHex,
                 ":0100000033CC\r\nA050098235634CX\r\n",
                 "",
                 {{0, 0x33}}},
        ReadCase{"TypeAboveFiveStops",
                 IntStHex,
                 "junk\r\n:0100000601F8\r\n",
                 "Unkown code number (only 00,01,02 and 03 allowed) in Line : 2",
                 {}},
        ReadCase{"CountNotHex", IntStHex, ":G100000033CC\r\n", "Counter-Byte wrong in Line : 1", {}},
        ReadCase{"CountCutShortIsReadFromItsDigit", IntStHex, ":1\r\n", "Adress word wrong in Line : 1", {}},
        ReadCase{"DataNotHex", IntStHex, ":0200000033\r\n", "Error in data byte   -->  Line : 1", {}},
        ReadCase{"SegmentValueNotHex",
                 IntStHex,
                 ":020000021X00EC\r\n",
                 "Error in segment record   -->  Line : 1",
                 {}},
        ReadCase{
            "LinearValueMissing", IntStHex, ":02000004\r\n", "Linear adress record wrong  -->  Line : 1", {}},
        ReadCase{"ChecksumFieldMissing",
                 IntStHex,
                 ":0100000033\r\n",
                 "Convert error in checksum  -->  Line : 1",
                 {}},
        ReadCase{"ChecksumWrongAfterGoodLines",
                 IntStHex,
                 ":0100000033CC\r\n:0100000033CD\r\n",
                 "Error in checksum  -->  Line : 2",
                 {}},
        // A bare CR in a file of LF lines ends its line too; the address record after it counts.
        ReadCase{"BareCarriageReturnInALineFeedFileEndsTheLine",
                 IntStHex,
                 ":020000021000EC\n:0100000011EE\r:020000020000FC\n:0100000022DD\n",
                 "",
                 {{0, 0x22}, {0x10000, 0x11}}},
        ReadCase{"LoneCarriageReturnsEndLines",
                 IntStHex,
                 ":0100000033CC\r:0100100044AB\r",
                 "",
                 {{0, 0x33}, {0x10, 0x44}}},
        ReadCase{"BlanksAfterTheChecksumPass",
                 IntStHex,
                 ":0100000033CC \t\r\n:0100100044AB  \r\n",
                 "",
                 {{0, 0x33}, {0x10, 0x44}}},
        // The inserted digit shifts the checksum to a place where it happens to fit.
        ReadCase{"DigitAfterTheChecksumStops",
                 IntStHex,
                 ":0100000033CC\r\n:02001000E0000EE\r\n",
                 "Error in checksum  -->  Line : 2",
                 {}},
        ReadCase{"DigitAfterTheChecksumStopsInALineFeedFile",
                 IntStHex,
                 ":02001000E0000EE\n",
                 "Error in checksum  -->  Line : 1",
                 {}},
        ReadCase{"UncheckedRecordsMayCarryMore",
                 IntStHex,
                 ":00000001FFxx\r\n:0400000500000100FFjunk\r\n:0100000033CC\r\n",
                 "",
                 {{0, 0x33}}},
        ReadCase{"CheckedEndRecordWithTextAfterItStops",
                 IntStHex,
                 ":0100000033CC\r\n:0100000133FExx\r\n",
                 "Error in checksum  -->  Line : 2",
                 {}},
        ReadCase{"ChecksumCutShortStops",
                 IntStHex,
                 ":01000000F0F\r\n",
                 "Convert error in checksum  -->  Line : 1",
                 {}}),
    CaseName);

TEST_F(FormatTest, IntelHexMessagesFollowTheLanguage) {
    WriteBytes("bad.hex", ":0100000033CD\r\n");
    EXPECT_EQ(LoadFile(Mem, Path("bad.hex"), IntExHex, GERMAN), "Fehler bei Prüfsummenbildung in Zeile : 1");
    EXPECT_EQ(LoadFile(Mem, Path("none.hex"), IntExHex, GERMAN), "File : " + Path("none.hex") + " not found");
}

TEST_F(FormatTest, IntelHexFailedAddKeepsOldContentAndEarlierRecords) {
    WriteBytes("bad.hex", ":02001000AABB89\r\n:0100000033CD\r\n");
    Mem.WriteByte(0x100, 0x42);
    Mem.ClrMemFlg = false;
    EXPECT_FALSE(LoadFile(Mem, Path("bad.hex"), IntStHex, ENGLISH).empty());
    EXPECT_EQ(Mem.ByteAt(0x100), 0x42);
    EXPECT_EQ(Mem.ByteAt(0x10), 0xAA);
}

TEST_F(FormatTest, IntelHexWriterGivesTheClassicLayout) {
    for (int32_t A = 0; A <= 0x12; ++A)
        Mem.WriteByte(A, A);
    ASSERT_EQ(SaveFile(Mem, Path("a.hex"), IntStHex, ENGLISH), "");
    ASSERT_EQ(SaveFile(Mem, Path("b.hex"), IntExHex, ENGLISH), "");
    EXPECT_EQ(ReadBytes("a.hex"),
              ":10000000000102030405060708090A0B0C0D0E0F78\r\n:03001000101112BA\r\n:00000001FF\r\n");
    EXPECT_EQ(ReadBytes("b.hex"), ReadBytes("a.hex"));
}

TEST_F(FormatTest, IntelHexWriterEndsAFullBlockWithItsSegmentRecord) {
    for (int32_t A = 0; A < 0x10000; ++A)
        Mem.WriteByte(A, 0);
    ASSERT_EQ(SaveFile(Mem, Path("a.hex"), IntStHex, ENGLISH), "");
    const std::string Text = ReadBytes("a.hex");
    EXPECT_EQ(std::count(Text.begin(), Text.end(), '\n'), 4096 + 2);
    const std::string Tail =
        ":10FFF0000000000000000000000000000000000001\r\n:020000021000EC\r\n:00000001FF\r\n";
    EXPECT_EQ(Text.substr(Text.size() - Tail.size()), Tail);
}

// Images that the classic layout placed at wrong addresses, and ones it placed right.
struct Image {
    const char* Name;
    std::vector<Block> Blocks;
};
void PrintTo(const Image& I, std::ostream* Os) {
    *Os << I.Name;
}

class IntelHexRoundTrip : public FormatTest, public ::testing::WithParamInterface<Image> {};

TEST_P(IntelHexRoundTrip, EveryByteReadsBackAtItsAddress) {
    FillImage(Mem, GetParam().Blocks);
    const std::vector<uint8_t> Expected = ImageBytes(Mem);
    const int32_t Start = Mem.MemStartAdr;
    ASSERT_EQ(SaveFile(Mem, Path("rt.hex"), IntStHex, ENGLISH), "");
    ASSERT_EQ(LoadFile(Mem, Path("rt.hex"), IntStHex, ENGLISH), "");
    EXPECT_EQ(Mem.MemStartAdr, Start);
    EXPECT_EQ(ImageBytes(Mem), Expected);
}

INSTANTIATE_TEST_SUITE_P(Images, IntelHexRoundTrip,
                         ::testing::Values(Image{"StartsAt10000", {{0x10000, RandomBytes(40, 1)}}},
                                           Image{"OddStartCrossesABlock", {{0x5, RandomBytes(0x10020, 2)}}},
                                           Image{"OddStartInBlock2", {{0x2FFF0, RandomBytes(0x30, 3)}}},
                                           Image{"Crosses100000", {{0xFFFE3, RandomBytes(0x40, 4)}}},
                                           Image{"FromZeroToAbove100000",
                                                 {{0x0, {1}}, {0x100000, RandomBytes(9, 5)}}},
                                           Image{"LastSixteenBytes", {{0xFFFFF0, RandomBytes(16, 6)}}},
                                           Image{"ClassicUpToBlock14",
                                                 {{0x0, RandomBytes(16, 7)}, {0xEFFF0, RandomBytes(16, 8)}}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FormatTest, ScrambledFilesLoadLikeTheirPlainText) {
    FillImage(Mem, {{0x100, RandomBytes(300, 9)}, {0x1FFF8, RandomBytes(20, 10)}});
    const std::vector<uint8_t> Expected = ImageBytes(Mem);
    ASSERT_EQ(SaveFile(Mem, Path("plain.hex"), IntStHex, ENGLISH), "");
    for (const char* LineEnd : {"\r\n", "\n"}) {
        SCOPED_TRACE(LineEnd[0] == '\r' ? "CR LF" : "LF");
        WriteBytes("s.hex", ScrambleIntelHex(ReadBytes("plain.hex"), LineEnd));
        Mem.ClearMem();
        ASSERT_EQ(LoadFile(Mem, Path("s.hex"), IntStHex, ENGLISH), "");
        EXPECT_EQ(Mem.MemStartAdr, 0x100);
        EXPECT_EQ(ImageBytes(Mem), Expected);
    }
}

TEST_F(FormatTest, ScrambledLineBelowItsKeyStopsTheRead) {
    const std::string Good = ScrambleIntelHex(":0100000033CC\r\n", "\r\n");
    WriteBytes("s.hex", Good + std::string(4, '\0') + "\r\n");
    EXPECT_EQ(LoadFile(Mem, Path("s.hex"), IntStHex, ENGLISH),
              "Scrambled line cannot be decoded in Line : 3");
    EXPECT_EQ(Mem.MemStartAdr, NO_START_ADR);
    EXPECT_EQ(LoadFile(Mem, Path("s.hex"), IntStHex, GERMAN),
              "Verschlüsselte Zeile nicht lesbar in Zeile : 3");
}

TEST_F(FormatTest, IntelHexWriterRefusesAnEmptyImage) {
    EXPECT_EQ(SaveFile(Mem, Path("e.hex"), IntStHex, GERMAN), "No data in memory buffer");
    EXPECT_FALSE(std::filesystem::exists(Path("e.hex")));
    Mem.WriteByte(0, 1);
    EXPECT_EQ(SaveFile(Mem, (Dir / "no-dir" / "x.hex").string(), IntStHex, GERMAN), "Disk not ready");
}

} // namespace
