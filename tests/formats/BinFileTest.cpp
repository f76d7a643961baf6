#include "formats/BinFile.h"

#include "../TempDir.h"

#include <gtest/gtest.h>
#include <string>

using namespace vortan;

namespace {

class BinFileTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        Mem.InitMemRout();
    }
    MemImage Mem;
};

TEST_F(BinFileTest, RoundTripStartsAtZeroWhateverTheImageStart) {
    for (int32_t A = 5; A < 5 + 300; ++A)
        Mem.WriteByte(A, (A * 7) & 0xFF);
    Mem.WriteByte(100, 0xFF); // a byte equal to the fill value stays a byte
    ASSERT_EQ(SaveBinFile(Mem, Path("a.bin")), "");
    EXPECT_EQ(ReadBytes("a.bin").size(), 300u);

    MemImage Back;
    Back.InitMemRout();
    ASSERT_EQ(LoadBinFile(Back, Path("a.bin"), 2), "");
    EXPECT_EQ(Back.MemStartAdr, 0);
    EXPECT_EQ(Back.MemStopAdr, 299);
    for (int32_t A = 0; A < 300; ++A)
        ASSERT_EQ(Back.ByteAt(A), Mem.ByteAt(A + 5)) << A;
    EXPECT_EQ(Back.ByteAt(300), 255);
}

TEST_F(BinFileTest, EmptyFileLoadsAsAnEmptyImage) {
    Mem.WriteByte(3, 1);
    WriteBytes("e.bin", "");
    EXPECT_EQ(LoadBinFile(Mem, Path("e.bin"), 2), "");
    EXPECT_EQ(Mem.MemStartAdr, 2147483647);
    EXPECT_EQ(Mem.MemStopAdr, 0);
    EXPECT_EQ(Mem.ByteAt(3), 255);
}

TEST_F(BinFileTest, AFullImageLoadsToItsLastByteALargerFileIsRefused) {
    std::string Full(16777216, '\x5A');
    Full.back() = '\x01';
    WriteBytes("full.bin", Full);
    ASSERT_EQ(LoadBinFile(Mem, Path("full.bin"), 2), "");
    EXPECT_EQ(Mem.MemStartAdr, 0);
    EXPECT_EQ(Mem.MemStopAdr, 16777215);
    EXPECT_EQ(Mem.ByteAt(16777215), 0x01);

    WriteBytes("big.bin", Full + 'x');
    EXPECT_EQ(LoadBinFile(Mem, Path("big.bin"), 2), "File too large (at most 16777216 bytes in this format)");
    EXPECT_EQ(LoadBinFile(Mem, Path("big.bin"), 1),
              "Datei zu groß (höchstens 16777216 Bytes in diesem Format)");
    EXPECT_EQ(Mem.MemStartAdr, NO_START_ADR);
    EXPECT_EQ(Mem.ByteAt(0), 0xFF);
}

TEST_F(BinFileTest, FailuresLeaveTheImageAndTheDiskAlone) {
    Mem.WriteByte(3, 1);
    EXPECT_EQ(LoadBinFile(Mem, Path("none.bin"), 2), "File : " + Path("none.bin") + " not found");
    EXPECT_EQ(Mem.ByteAt(3), 1);
    EXPECT_EQ(SaveBinFile(Mem, Path("missing/x.bin")), "Disk not ready");

    MemImage Empty;
    Empty.InitMemRout();
    EXPECT_EQ(SaveBinFile(Empty, Path("x.bin")), "No data in memory");
    EXPECT_FALSE(std::filesystem::exists(Dir / "x.bin"));
}

TEST_F(BinFileTest, AFolderIsNoBinaryFile) {
    std::filesystem::create_directory(Dir / "d.bin");
    EXPECT_EQ(LoadBinFile(Mem, Path("d.bin"), 2), "File : " + Path("d.bin") + " not found");
}

} // namespace
