#include "FormatsTestSupport.h"
#include "formats/RWFiles.h"

#include <gtest/gtest.h>

using namespace vortan;
using namespace vortan::test;

namespace {

INSTANTIATE_TEST_SUITE_P(
    Motorola, ReadCases,
    ::testing::Values(
        ReadCase{"OnlyDataRecordsCountAndRecordsAfterS9Load",
                 MotS1,
                 "S00600004844521B\r\nS1030020XX\r\n\r\nS10500101122B7\r\nS9030000FC\r\nS205012345ABE6\r\n",
                 "",
                 {{0x10, 0x11}, {0x11, 0x22}, {0x12345, 0xAB}}},
        ReadCase{"S3AtTheLastAddress", MotS3, "S30600FFFFFF01FB\r\n", "", {{0xFFFFFF, 1}}},
        ReadCase{"CountNotHex", MotS1, "S1Z500101122B7\r\n", "Motorola count byte not correct", {}},
        ReadCase{
            "AddressNotHex", MotS1, "S105001G1122B7\r\n", "Motorola-hex-file address word not correct", {}},
        ReadCase{"DataNotHex", MotS1, "S1050010112XB7\r\n", "Motorola-hex-file data byte not correct", {}},
        ReadCase{"DataCutOff", MotS1, "S1050010\r\n", "Motorola-hex-file data byte not correct", {}},
        ReadCase{"TotalFEIsNoChecksum",
                 MotS1,
                 "S10500101122B7\r\nS10500101122B6\r\n",
                 "Motorola-hex-file check sum not correct",
                 {}},
        ReadCase{"AddressAboveTheImage",
                 MotS3,
                 "S3060100000001F7\r\n",
                 "Motorola-hex-file address too big (max FFFFFF) in Line : 1",
                 {}},
        ReadCase{"BlanksAfterTheChecksumAndLoneCarriageReturnsPass",
                 MotS1,
                 "S10500101122B7 \t\rS10500121122B5\r",
                 "",
                 {{0x10, 0x11}, {0x11, 0x22}, {0x12, 0x11}, {0x13, 0x22}}},
        // The inserted digit shifts the checksum to a place where it happens to fit.
        ReadCase{"DigitInsertedIntoTheDataStops",
                 MotS1,
                 "S10500101122B7\r\nS10500100D00DDD\r\n",
                 "Motorola-hex-file check sum not correct",
                 {}},
        ReadCase{
            "ChecksumCutShortStops", MotS1, "S1040010E0B\r\n", "Motorola-hex-file check sum not correct", {}},
        ReadCase{"AddressWithTopBitSet",
                 MotS3,
                 "S306800000000178\r\n",
                 "Motorola-hex-file address too big (max FFFFFF) in Line : 1",
                 {}}),
    CaseName);

TEST_F(FormatTest, MotorolaReaderTakesAnyRecordKindUnderEachFormat) {
    WriteBytes("s2.mot", "S205012345ABE6\r\n");
    for (const int32_t Format : {MotS1, MotS2, MotS3}) {
        ASSERT_EQ(LoadFile(Mem, Path("s2.mot"), Format, ENGLISH), "");
        EXPECT_EQ(Mem.ByteAt(0x12345), 0xAB);
    }
    WriteBytes("big.mot", "S3060100000001F7\r\n");
    EXPECT_EQ(LoadFile(Mem, Path("big.mot"), MotS3, GERMAN),
              "Motorola-hex-file Adresse zu groß (max FFFFFF) in Zeile : 1");
}

TEST_F(FormatTest, MotorolaWriterLinesPerRecordKind) {
    for (int32_t A = 0; A <= 0x40; ++A)
        Mem.WriteByte(A, A);
    ASSERT_EQ(SaveFile(Mem, Path("s1.mot"), MotS1, ENGLISH), "");
    EXPECT_EQ(ReadBytes("s1.mot"),
              "S0030000FC\r\n"
              "S1230000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1FEC\r\n"
              "S1230020202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3FCC\r\n"
              "S1040040407B\r\n"
              "S9030000FC\r\n");
    ASSERT_EQ(SaveFile(Mem, Path("s3.mot"), MotS3, ENGLISH), "");
    EXPECT_EQ(ReadBytes("s3.mot"),
              "S0030000FC\r\n"
              "S32500000000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1FEA\r\n"
              "S32500000020202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3FCA\r\n"
              "S306000000404079\r\n"
              "S9030000FC\r\n");
}

TEST_F(FormatTest, MotorolaS1StopsAtFFFF) {
    FillImage(Mem, {{0xFFF0, RandomBytes(0x11, 1)}});
    EXPECT_EQ(SaveFile(Mem, Path("s1.mot"), MotS1, ENGLISH), "Stop address to high (max \"FFFF\" allowed)");
    EXPECT_EQ(SaveFile(Mem, Path("s1.mot"), MotS1, GERMAN), "Stopadresse ist zu hoch (max \"FFFF\" erlaubt)");
    EXPECT_FALSE(std::filesystem::exists(Path("s1.mot")));
    const std::vector<uint8_t> Expected = ImageBytes(Mem);
    for (const int32_t Format : {MotS2, MotS3}) {
        ASSERT_EQ(SaveFile(Mem, Path("s.mot"), Format, ENGLISH), "");
        ASSERT_EQ(LoadFile(Mem, Path("s.mot"), Format, ENGLISH), "");
        EXPECT_EQ(Mem.MemStartAdr, 0xFFF0);
        EXPECT_EQ(ImageBytes(Mem), Expected);
    }
}

TEST_F(FormatTest, MotorolaWriterMessages) {
    EXPECT_EQ(SaveFile(Mem, Path("e.mot"), MotS2, GERMAN), "Keine Daten im Speicher vorhanden");
    Mem.WriteByte(0, 1);
    EXPECT_EQ(SaveFile(Mem, (Dir / "no-dir" / "x.mot").string(), MotS2, GERMAN), "Disk not ready");
    EXPECT_EQ(LoadFile(Mem, Path("none.mot"), MotS2, GERMAN), "Datei nicht gefunden oder Diskette defekt");
    EXPECT_EQ(Mem.ByteAt(0), 1) << "an unopened file leaves the image as it was";
}

} // namespace
