#include "../TempDir.h"
#include "formats/RWFiles.h"

#include <gtest/gtest.h>
#include <string>

using namespace vortan;

namespace {

class DispatchTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        Mem.InitMemRout();
    }

    // An image whose descriptor block has been evaluated, so a reset of the values shows.
    void LoadDescribedImage() {
        const std::string Block =
            std::string("\0\0\0\0\0\0\0\0\xA5\x55\x07\x03\x14\xE1\xD9\xFF", 16) + "T" + '\0';
        WriteBytes("d.bin", Block);
        ASSERT_EQ(LoadFile(Mem, Path("d.bin"), BinFile, 2), "");
        ASSERT_EQ(Mem.Desc.SigTyp, 7);
    }

    MemImage Mem;
};

class NameTest : public DispatchTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(NameTest, NamesNotAboveExclamationMarkAreRefused) {
    LoadDescribedImage();
    EXPECT_EQ(SaveFile(Mem, GetParam(), HexFile, 2), "Error RW-File");
    EXPECT_EQ(Mem.MemStopAdr, 17); // saving never touches the image
    EXPECT_EQ(LoadFile(Mem, GetParam(), HexFile, 1), "Error RW-File");
    EXPECT_EQ(Mem.MemStartAdr, 2147483647);
    EXPECT_EQ(Mem.ByteAt(8), 255);
}

std::string NameKind(const ::testing::TestParamInfo<std::string>& Info) {
    static const char* const Kind[] = {"Empty", "LeadingBlank", "ExclamationMark", "ControlCharacter",
                                       "Blank"};
    return Kind[Info.index];
}

INSTANTIATE_TEST_SUITE_P(Names, NameTest,
                         ::testing::Values(std::string(), std::string(" d.bin"), std::string("!"),
                                           std::string("\x01x"), std::string(" ")),
                         NameKind);

TEST_F(DispatchTest, NamesAboveExclamationMarkReachTheReader) {
    // '"' is the first character above '!'; "!a" compares above "!" too.
    EXPECT_EQ(LoadFile(Mem, "\"", BinFile, 2), "File : \" not found");
    EXPECT_EQ(LoadFile(Mem, "!a", HexFile, 2), "File not found or disk not ready");
}

TEST_F(DispatchTest, UnknownFormatsClearOnLoadAndWriteNothing) {
    for (const int32_t Format : {9, -1, 2147483647}) {
        LoadDescribedImage();
        EXPECT_EQ(SaveFile(Mem, Path("out.x"), Format, 2), "");
        EXPECT_FALSE(std::filesystem::exists(Dir / "out.x"));
        EXPECT_EQ(LoadFile(Mem, Path("d.bin"), Format, 2), "");
        EXPECT_EQ(Mem.MemStartAdr, 2147483647);
        // The descriptor was evaluated again, over the empty image.
        EXPECT_EQ(Mem.Desc.SigTyp, 0);
        EXPECT_EQ(Mem.Desc.ProzNummer, -1);
    }
}

TEST_F(DispatchTest, ASuccessfulLoadEvaluatesTheDescriptorAFailedOneDoesNot) {
    LoadDescribedImage();
    EXPECT_EQ(Mem.Desc.ProzNummer, 20);
    WriteBytes("bad.txt", "0100\r\n");
    EXPECT_EQ(LoadFile(Mem, Path("bad.txt"), HexFile, 2), "Hex-dump data not correct");
    EXPECT_EQ(Mem.Desc.SigTyp, 7);
    EXPECT_EQ(Mem.MemStartAdr, 2147483647);
}

TEST(Dispatch, FormatNamesInBothLanguages) {
    EXPECT_EQ(GetFileTypStr(0, 2), "Bin - file");
    EXPECT_EQ(GetFileTypStr(0, 1), "Binaer - Datei");
    EXPECT_EQ(GetFileTypStr(3, 2), "Intel extended format");
    EXPECT_EQ(GetFileTypStr(8, 1), "Motorola S3 Datei");
    EXPECT_EQ(GetFileTypStr(9, 2), "Unknown format");
    EXPECT_EQ(GetFileTypStr(-1, 7), "Unbekanntes Format"); // any language but 2 is German
}

TEST(Dispatch, DecHexGivesTheLow24BitsAsSixDigits) {
    EXPECT_EQ(DecHex(0x1234), "001234");
    EXPECT_EQ(DecHex(0), "000000");
    EXPECT_EQ(DecHex(0x12ABCDEF), "ABCDEF");
    EXPECT_EQ(DecHex(-1), "FFFFFF");
}

} // namespace
