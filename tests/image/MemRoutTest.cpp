/*
 * Checks how MemImage stores bytes, keeps its lowest and highest written address, and clears
 * itself. The write table starts from an initialised image, applies writes in order and compares
 * bounds and bytes. The remaining tests cover ClearMem with its switch on and off, and the state
 * before InitMemRout.
 */
#include "image/MemRout.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace vortan;

namespace {

struct WriteCase {
    const char* Name;
    std::vector<std::pair<int32_t, int32_t>> Writes; // address, byte
    int32_t WantStart;
    int32_t WantStop;
    std::vector<std::pair<int32_t, int32_t>> Reads; // address, expected byte
};

class WriteByteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteByteTest, BoundsWidenAndOnlyAddressesOfTheImageStore) {
    const WriteCase& C = GetParam();
    MemImage Mem;
    Mem.InitMemRout();
    for (const auto& [Adr, B] : C.Writes)
        Mem.WriteByte(Adr, B);
    EXPECT_EQ(Mem.MemStartAdr, C.WantStart);
    EXPECT_EQ(Mem.MemStopAdr, C.WantStop);
    for (const auto& [Adr, Want] : C.Reads) {
        // No case expects -1, so a ReadByte that leaves B untouched fails.
        int32_t B = -1;
        Mem.ReadByte(Adr, B);
        EXPECT_EQ(B, Want) << "at " << Adr;
    }
}

// Cleared bounds are 2147483647 and 0, so that any first write can move them. A write at 16777216
// sets both, while one at -1 lowers the start and leaves the stop at 0. Neither byte is stored:
// outside the image reads give 0, in unwritten cells 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteByteTest,
    ::testing::Values(
        WriteCase{"Cleared", {}, 2147483647, 0, {{0, 255}, {MAXRAMMEM, 255}, {MAXRAMMEM + 1, 0}}},
        WriteCase{"AddressZero", {{0, 0x12}}, 0, 0, {{0, 0x12}, {1, 255}}},
        WriteCase{"AboveImageMovesStopOnly",
                  {{16777216, 5}},
                  16777216,
                  16777216,
                  {{16777216, 0}, {MAXRAMMEM, 255}}},
        WriteCase{"NegativeMovesStartOnly", {{-1, 5}}, -1, 0, {{-1, 0}, {0, 255}}},
        WriteCase{"LastAddressStored", {{MAXRAMMEM, 7}}, MAXRAMMEM, MAXRAMMEM, {{MAXRAMMEM, 7}}},
        WriteCase{"Ascending", {{0x10, 1}, {0x20, 2}, {0x30, 3}}, 0x10, 0x30, {{0x20, 2}, {0x21, 255}}},
        WriteCase{"Descending", {{0x30, 3}, {0x20, 2}, {0x10, 1}}, 0x10, 0x30, {{0x20, 2}, {0x21, 255}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(MemRout, ClearMemRefillsAndResetsBoundsAndBootloaderValues) {
    MemImage Mem;
    Mem.InitMemRout();
    Mem.WriteByte(0x100, 0x00);
    Mem.Desc.SigTyp = 7;
    Mem.Desc.AppPageLen = 9;
    Mem.Desc.ProzNummer = 20;
    Mem.ClearMem();
    EXPECT_EQ(Mem.ByteAt(0x100), 255);
    EXPECT_EQ(Mem.MemStartAdr, 2147483647);
    EXPECT_EQ(Mem.MemStopAdr, 0);
    EXPECT_EQ(Mem.Desc.AppPageLen, 0);
    // Values that every evaluation sets stay as they were.
    EXPECT_EQ(Mem.Desc.SigTyp, 7);
    EXPECT_EQ(Mem.Desc.ProzNummer, 20);
    // The 20 bytes behind the addressable range are cleared too.
    EXPECT_EQ(Mem.Data()[DATA_ARY_SIZE - 1], 0xFF);
}

// With ClrMemFlg off, ClearMem must keep bytes, bounds and descriptor values alike, so that the
// next write extends the range from 20h to 40h.
TEST(MemRout, ClearMemDoesNothingWhileSwitchedOff) {
    MemImage Mem;
    Mem.InitMemRout();
    Mem.WriteByte(0x20, 0x42);
    Mem.Desc.AppPageLen = 9;
    Mem.ClrMemFlg = false;
    Mem.ClearMem();
    Mem.WriteByte(0x40, 0x43); // a second file laid over the first widens the bounds
    EXPECT_EQ(Mem.ByteAt(0x20), 0x42);
    EXPECT_EQ(Mem.Desc.AppPageLen, 9);
    EXPECT_EQ(Mem.MemStartAdr, 0x20);
    EXPECT_EQ(Mem.MemStopAdr, 0x40);
}

// Before InitMemRout the cells hold 0 instead of FFh and the start address is 0, not the cleared
// value 2147483647, so code that relies on the fill value has to initialise first.
TEST(MemRout, FreshImageHoldsZerosUntilInitialised) {
    MemImage Mem;
    EXPECT_EQ(Mem.ByteAt(0), 0);
    EXPECT_EQ(Mem.MemStartAdr, 0);
    EXPECT_EQ(Mem.Desc.ProzNummer, -1);
    EXPECT_EQ(Mem.Desc.AppVersMin, -1);
    EXPECT_EQ(Mem.Desc.AdrSignatur, 0);
}

} // namespace
