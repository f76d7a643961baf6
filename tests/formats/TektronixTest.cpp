/*
 * Checks reading and writing of the two Tektronix hex formats, TektHex with records behind a slash
 * and TektExHex with blocks behind a percent sign. The table of texts feeds the parameterised
 * ReadCases test, which loads each one and compares message and image. The FormatTest cases work
 * the other way: they fill the fixture's Mem, save it, and check the text exactly, by its layout
 * or by loading it again. Message texts are compared to the last blank, so a change of wording or
 * spacing in either format shows up here.
 */
#include "FormatsTestSupport.h"
#include "formats/RWFiles.h"

#include <gtest/gtest.h>

using namespace vortan;
using namespace vortan::test;

namespace {

// A standard record holds address, count, header checksum, data and data checksum, the sums adding
// hex digits: in /1234020CABCD2E, 1+2+3+4+0+2 is 0Ch and A+B+C+D is 2Eh. An extended block holds
// length, type 6, checksum, address length, address and data. The length counts the characters
// after the percent sign, 0Ah in %0A63721FAB, and the checksum adds every digit but its own two:
// 0+A+6+2+1+F+A+B is 37h. The cases with a wrong length carry a sum that fits it, 38h for 0Bh, so
// the checksum cannot be what stops them.
INSTANTIATE_TEST_SUITE_P(
    Tektronix, ReadCases,
    ::testing::Values(ReadCase{"StandardRecordsAfterTheEndRecordLoad",
                               TektHex,
                               "/1234020CABCD2E\r\n/00000000\r\n/001001021102\r\n",
                               "",
                               {{0x10, 0x11}, {0x1234, 0xAB}, {0x1235, 0xCD}}},
                      ReadCase{"StandardCountZeroSkipsWrongChecksums",
                               TektHex,
                               "/12340099\r\n/001001021102\r\n",
                               "",
                               {{0x10, 0x11}}},
                      ReadCase{"StandardCountNotHex",
                               TektHex,
                               "/12340X0CABCD2E\r\n",
                               "Tektronics-hex-file count byte not correct",
                               {}},
                      ReadCase{"StandardAddressNotHex",
                               TektHex,
                               "/12G4020CABCD2E\r\n",
                               "Tektronics-hex-file address word not correct",
                               {}},
                      ReadCase{"StandardHeaderChecksum",
                               TektHex,
                               "/1234020DABCD2E\r\n",
                               "Tektronics-hex-file address check sum not correct",
                               {}},
                      ReadCase{"StandardDataNotHex",
                               TektHex,
                               "/1234020CABCX2E\r\n",
                               "Tektronics-hex-file data byte not correct",
                               {}},
                      ReadCase{"StandardDataChecksum",
                               TektHex,
                               "/1234020CABCD2F\r\n",
                               "Tektronics-hex-file check sum not correct",
                               {}},
                      ReadCase{"ExtendedShortAndLongAddresses",
                               TektExHex,
                               "%0A63721FAB\r\n%1063D800123456CD\r\n%0781010\r\n%113F45.data110228\r\n",
                               "",
                               {{0x1F, 0xAB}, {0x123456, 0xCD}}},
                      ReadCase{"ExtendedBlockLengthNotHex",
                               TektExHex,
                               "%0X63721FAB\r\n",
                               "Tektronics-hex-file count byte not correct",
                               {}},
                      ReadCase{"ExtendedAddressLengthZero",
                               TektExHex,
                               "%0A63701FAB\r\n",
                               "Tektronics-hex-file address word not correct",
                               {}},
                      ReadCase{"ExtendedChecksumWrong",
                               TektExHex,
                               "%0A63821FAB\r\n",
                               "Tektronics-hex-file Check sum not correct",
                               {}},
                      ReadCase{"ExtendedLastCharacterNotHex",
                               TektExHex,
                               "%0A63721FAB.\r\n",
                               "Tektronics-hex-file Check sum not correct",
                               {}},
                      ReadCase{"ExtendedDataCutOff",
                               TektExHex,
                               "%0C63921FAB\r\n",
                               "Tektronics-hex-file data byte not correct",
                               {}},
                      ReadCase{"StandardBlanksAfterTheChecksumAndLoneCarriageReturnsPass",
                               TektHex,
                               "/001001021102 \t\r/001101031203\r",
                               "",
                               {{0x10, 0x11}, {0x11, 0x12}}},
                      // A checksum of one digit happens to fit the data sum.
                      ReadCase{"StandardChecksumCutShortStops",
                               TektHex,
                               "/00100102D0D\r\n",
                               "Tektronics-hex-file check sum not correct",
                               {}},
                      ReadCase{"StandardDigitAfterTheChecksumStops",
                               TektHex,
                               "/0010010211020\r\n",
                               "Tektronics-hex-file check sum not correct",
                               {}},
                      ReadCase{"ExtendedBlanksAfterTheBlockPass",
                               TektExHex,
                               "%0A63721FAB \t\r\n%0A63721FAB\r",
                               "",
                               {{0x1F, 0xAB}}},
                      // A 0 put into the data leaves the digit sum as it was and shifts every
                      // byte after it; only the block length shows it.
                      ReadCase{"ExtendedLengthLongerThanTheBlockStops",
                               TektExHex,
                               "%0A63721FAB\r\n%0C61F21001234\r\n",
                               "Tektronics-hex-file count byte not correct in Line : 2",
                               {}},
                      ReadCase{"ExtendedLengthShorterThanTheBlockStops",
                               TektExHex,
                               "%0B63821FAB\r\n",
                               "Tektronics-hex-file count byte not correct in Line : 1",
                               {}}),
    CaseName);

// The 33 bytes 00h to 20h are one more than a full record of 32, so the writer must start a second
// one at address 0020. The first data checksum shows the sum wrapping at 8 bits: the high digits
// of 00h to 1Fh add up to 16 and the low ones to 240, together 100h, written as 00. The second
// record has 2+0+0+1 = 03 for its header and 2+0 = 02 for its data.
TEST_F(FormatTest, TektronixStandardWriterLayout) {
    for (int32_t A = 0; A <= 32; ++A)
        Mem.WriteByte(A, A);
    ASSERT_EQ(SaveFile(Mem, Path("a.tek"), TektHex, ENGLISH), "");
    EXPECT_EQ(ReadBytes("a.tek"),
              "/00002002000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F00\r\n"
              "/002001032002\r\n"
              "/00000000\r\n");
}

// The length 4Eh is 2 digits of length, 1 of type, 2 of checksum, 1 of address length, 8 of
// address and 64 of data, 78 in all. It leaves out the percent sign and the line end, which the
// size check adds as 1 and 2. That size also shows that no end block follows the data.
TEST_F(FormatTest, TektronixExtendedBlockOf32BytesIs78CharactersLong) {
    FillImage(Mem, {{0x1234, RandomBytes(32, 1)}});
    ASSERT_EQ(SaveFile(Mem, Path("a.tek"), TektExHex, ENGLISH), "");
    const std::string Text = ReadBytes("a.tek");
    EXPECT_EQ(Text.substr(0, 3), "%4E");
    // Position 6 follows the percent sign, length, type and checksum. The address takes 8 digits
    // there even though 1234 would fit in 4.
    EXPECT_EQ(Text.substr(6, 9), "800001234");
    EXPECT_EQ(Text.size(), 1 + 0x4E + 2);
}

TEST_F(FormatTest, TektronixWritersReadBackAndStopAtFFFF) {
    // The second piece ends exactly at FFFFh, the last address that both writers accept, and the
    // start at 7 keeps the image off a round boundary.
    FillImage(Mem, {{0x7, RandomBytes(100, 2)}, {0xFFE0, RandomBytes(0x20, 3)}});
    // Taken before the first save, because each load below replaces the image. The second pass
    // therefore saves what the first one read back.
    const std::vector<uint8_t> Expected = ImageBytes(Mem);
    for (const int32_t Format : {TektHex, TektExHex}) {
        ASSERT_EQ(SaveFile(Mem, Path("a.tek"), Format, ENGLISH), "");
        ASSERT_EQ(LoadFile(Mem, Path("a.tek"), Format, ENGLISH), "");
        EXPECT_EQ(Mem.MemStartAdr, 0x7);
        EXPECT_EQ(ImageBytes(Mem), Expected);
    }
    // One byte past the limit moves the stop address to 10000h. This has to come after the round
    // trips, which need an image that still fits.
    Mem.WriteByte(0x10000, 0);
    for (const int32_t Format : {TektHex, TektExHex}) {
        EXPECT_EQ(SaveFile(Mem, Path("b.tek"), Format, GERMAN),
                  "Stopadresse ist zu hoch (max \"FFFF\" erlaubt)");
        // The address check must come before the file is created, so that a refused save leaves no
        // file behind.
        EXPECT_FALSE(std::filesystem::exists(Path("b.tek")));
    }
}

// The two formats word the same failure with different blanks: the standard writer puts one before
// the disk message, the extended reader one after the checksum message. The comparisons are exact,
// so merging these texts would fail here.
TEST_F(FormatTest, TektronixMessagesDifferByFormat) {
    Mem.WriteByte(0, 1);
    EXPECT_EQ(SaveFile(Mem, (Dir / "no-dir" / "x").string(), TektHex, GERMAN), " Disk not ready");
    EXPECT_EQ(SaveFile(Mem, (Dir / "no-dir" / "x").string(), TektExHex, GERMAN), "Disk not ready");
    // The digits add up to 37h, so the 38h in the block is one too high.
    WriteBytes("bad.tek", "%0A63821FAB\r\n");
    EXPECT_EQ(LoadFile(Mem, Path("bad.tek"), TektExHex, GERMAN),
              "Tektronics-hex-file Prüfsumme nicht korrekt ");
    // The data digits add up to 2Eh, against 2Fh in the record.
    WriteBytes("bad.tek", "/1234020CABCD2F\r\n");
    EXPECT_EQ(LoadFile(Mem, Path("bad.tek"), TektHex, GERMAN), "Tektronics-hex-file Prüfsumme nicht korrekt");
    // The length says 0Ch, 12 characters, but 13 follow the percent sign. The checksum 1Fh still
    // fits, since an extra 0 adds nothing to the digit sum, so the count message is the one
    // expected.
    WriteBytes("bad.tek", "%0C61F21001234\r\n");
    EXPECT_EQ(LoadFile(Mem, Path("bad.tek"), TektExHex, GERMAN),
              "Tektronics-hex-file Zähler-Byte nicht korrekt in Zeile : 1");
}

} // namespace
