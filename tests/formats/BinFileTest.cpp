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
    ASSERT_EQ(LoadBinFile(Back, Path("a.bin")), "");
    EXPECT_EQ(Back.MemStartAdr, 0);
    EXPECT_EQ(Back.MemStopAdr, 299);
    for (int32_t A = 0; A < 300; ++A)
        ASSERT_EQ(Back.ByteAt(A), Mem.ByteAt(A + 5)) << A;
    EXPECT_EQ(Back.ByteAt(300), 255);
}

TEST_F(BinFileTest, EmptyFileLoadsAsAnEmptyImage) {
    Mem.WriteByte(3, 1);
    WriteBytes("e.bin", "");
    EXPECT_EQ(LoadBinFile(Mem, Path("e.bin")), "");
    EXPECT_EQ(Mem.MemStartAdr, 2147483647);
    EXPECT_EQ(Mem.MemStopAdr, 0);
    EXPECT_EQ(Mem.ByteAt(3), 255);
}

TEST_F(BinFileTest, OnlyTheFirst16777215BytesOfALongerFileAreLoaded) {
    WriteBytes("big.bin", std::string(16777216 + 10, '\x5A'));
    ASSERT_EQ(LoadBinFile(Mem, Path("big.bin")), "");
    EXPECT_EQ(Mem.MemStartAdr, 0);
    EXPECT_EQ(Mem.MemStopAdr, 16777214);
    EXPECT_EQ(Mem.ByteAt(16777214), 0x5A);
    EXPECT_EQ(Mem.ByteAt(16777215), 0xFF);
}

TEST_F(BinFileTest, FailuresLeaveTheImageAndTheDiskAlone) {
    Mem.WriteByte(3, 1);
    EXPECT_EQ(LoadBinFile(Mem, Path("none.bin")), "File : " + Path("none.bin") + " not found");
    EXPECT_EQ(Mem.ByteAt(3), 1);
    EXPECT_EQ(SaveBinFile(Mem, Path("missing/x.bin")), "Disk not ready");

    MemImage Empty;
    Empty.InitMemRout();
    EXPECT_EQ(SaveBinFile(Empty, Path("x.bin")), "No data in memory");
    EXPECT_FALSE(std::filesystem::exists(Dir / "x.bin"));
}

TEST_F(BinFileTest, AFolderIsNoBinaryFile) {
    std::filesystem::create_directory(Dir / "d.bin");
    EXPECT_EQ(LoadBinFile(Mem, Path("d.bin")), "File : " + Path("d.bin") + " not found");
}

} // namespace
