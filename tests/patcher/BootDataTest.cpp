// The patcher's rules without its window: fuse texts, taking over a loaded descriptor,
// the page-length byte and the bytes of the written block.
#include "patcher/BootData.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vortan {
namespace {

TEST(BootData, FuseTextIsDecimalOrDollarHexFrom0To255) {
    struct Case {
        const char* Text;
        int32_t Value;
    };
    for (const Case C : {Case{"0", 0}, Case{"255", 255}, Case{"$1F", 31}, Case{"$ff", 255}, Case{" 12 ", 12},
                         Case{"256", -1}, Case{"$1FF", -1}, Case{"-1", -1}, Case{"", -1}, Case{"$", -1},
                         Case{"1a", -1}, Case{"0x1F", -1}, Case{"99999999999", -1}})
        EXPECT_EQ(ParseFuse(C.Text), C.Value) << '"' << C.Text << '"';
    EXPECT_EQ(FuseText(0x3F), "$3F");
    EXPECT_EQ(ParseFuse(FuseText(0xC1)), 0xC1);
}

TEST(BootData, LoadedDescriptorDecidesTheBootloaderKind) {
    DescriptorValues Static;
    Static.AppCpuNr = 23;
    Static.AppVersMin = Static.AppBaudRate = Static.AppPageLen = 0;
    Static.AppPgPrgTi = 40;
    Static.AppEraseTi = 2;
    EXPECT_FALSE(TakeLoadedDescriptor(Static));
    EXPECT_EQ(Static.AppPgPrgTi, 0);
    EXPECT_EQ(Static.AppEraseTi, 0);
    EXPECT_EQ(Static.AppCpuNr, 23);

    DescriptorValues Dynamic = Static;
    Dynamic.AppBaudRate = 4;
    Dynamic.AppPgPrgTi = 40;
    EXPECT_TRUE(TakeLoadedDescriptor(Dynamic));
    EXPECT_EQ(Dynamic.AppPgPrgTi, 40);

    // An old processor number brings the ATMEGA128 defaults and the static kind.
    DescriptorValues Old = Dynamic;
    Old.AppCpuNr = 5;
    EXPECT_FALSE(TakeLoadedDescriptor(Old));
    EXPECT_EQ(Old.AppCpuNr, 25);
    EXPECT_EQ(Old.ProzNummer, 25);
    EXPECT_EQ(Old.FileInfo, "???");
    EXPECT_EQ((std::vector<int32_t>{Old.ProzFuseL, Old.ProzFuseH, Old.ProzFuseE}),
              (std::vector<int32_t>{0x3F, 0xC1, 0xFF}));
    EXPECT_EQ((std::vector<int32_t>{Old.GTypNr, Old.AppVersNr, Old.MainVersNr, Old.AppBaudRate}),
              (std::vector<int32_t>{5, 1, 1, 0}));
}

TEST(BootData, ListAndPageLengths) {
    EXPECT_EQ(CpuIndexOf(25), 6);
    EXPECT_EQ(CpuIndexOf(248), 29);
    EXPECT_EQ(CpuIndexOf(26), 0);
    // 256-byte pages travel as 255, the slot header's byte for them; shown as 256.
    EXPECT_EQ(AvrPageLenByte(256), 255);
    EXPECT_EQ(AvrPageLenByte(128), 128);
    EXPECT_EQ(PageLenText(24, 255), "256 Byte");
    EXPECT_EQ(PageLenText(23, 128), "128 Byte");
    EXPECT_EQ(PageLenText(248, 16), "256 Byte");
}

constexpr int32_t SIG = 0x200;

// An image of 0x11 bytes up to 0x2FF with a type-7 magic at SIG; Below are the 8 bytes before it.
MemImage& ImageWithBlock(MemImage& Mem, const std::vector<int32_t>& Below) {
    Mem.ClearMem();
    for (int32_t A = 0; A < 0x300; ++A)
        Mem.WriteByte(A, 0x11);
    for (int32_t I = 0; I < 8; ++I)
        Mem.WriteByte(SIG - 8 + I, Below[std::size_t(I)]);
    Mem.WriteByte(SIG, 0xA5);
    Mem.WriteByte(SIG + 1, 0x55);
    Mem.WriteByte(SIG + 2, 0x07);
    GetDataInfo(Mem);
    Mem.Desc.FileInfo = "ABCDE";
    Mem.Desc.GTypNr = 9;
    Mem.Desc.AppVersNr = 2;
    Mem.Desc.AppVersMin = 3;
    Mem.Desc.AppCpuNr = 23;
    Mem.Desc.ProzFuseL = 0x3F;
    Mem.Desc.ProzFuseH = 0xC9;
    Mem.Desc.ProzFuseE = 0xFF;
    Mem.Desc.AppPageLen = 128;
    Mem.Desc.AppBaudRate = 4;
    Mem.Desc.AppPgPrgTi = 50;
    Mem.Desc.AppEraseTi = 3;
    return Mem;
}

std::vector<int32_t> Bytes(const MemImage& Mem, int32_t From, int32_t To) {
    std::vector<int32_t> Out;
    for (int32_t A = From; A <= To; ++A)
        Out.push_back(Mem.ByteAt(A));
    return Out;
}

const std::vector<int32_t> BLOCK_TAIL{0xA5, 0x55, 0x07, 2,   23,  0x3F, 0xC9, 0xFF,
                                      'A',  'B',  'C',  'D', 'E', 0,    0,    0};

TEST(BootData, DynamicBlockCarriesTheBootloaderFields) {
    MemImage Mem;
    ASSERT_EQ(ImageWithBlock(Mem, {7, 7, 7, 7, 1, 1, 1, 1}).Desc.AdrSignatur, SIG);
    EXPECT_FALSE(PatchBootData(Mem, true, true));
    std::vector<int32_t> Expected{0, 0, 3, 50, 128, 4, 3, 9};
    Expected.insert(Expected.end(), BLOCK_TAIL.begin(), BLOCK_TAIL.end());
    EXPECT_EQ(Bytes(Mem, SIG - 8, SIG + 15), Expected);
    EXPECT_EQ(Mem.ByteAt(SIG + 16), 0x11);
}

TEST(BootData, StaticBlockZeroesTheDynamicFieldsAndLeavesTheBytesBelow) {
    MemImage Mem;
    ImageWithBlock(Mem, {7, 7, 7, 7, 1, 1, 1, 1});
    EXPECT_FALSE(PatchBootData(Mem, false, true));
    std::vector<int32_t> Expected{7, 7, 7, 7, 0, 0, 0, 9};
    Expected.insert(Expected.end(), BLOCK_TAIL.begin(), BLOCK_TAIL.end());
    EXPECT_EQ(Bytes(Mem, SIG - 8, SIG + 15), Expected);
}

TEST(BootData, DynamicBlockOverAStaticOneMovesUpOnce) {
    MemImage Mem;
    ImageWithBlock(Mem, {7, 7, 7, 7, 0, 0, 0, 1});
    Mem.Desc.AppPageLen = Mem.Desc.AppBaudRate = Mem.Desc.AppVersMin = 0;
    ASSERT_TRUE(PatchBootData(Mem, true, true));
    EXPECT_EQ(Mem.Desc.AdrSignatur, SIG + 4);
    EXPECT_EQ(Bytes(Mem, SIG - 4, SIG + 3), (std::vector<int32_t>{0, 0, 3, 50, 0, 0, 0, 9}));
    EXPECT_EQ(Bytes(Mem, SIG + 4, SIG + 19), BLOCK_TAIL);
    EXPECT_EQ(Bytes(Mem, SIG - 8, SIG - 5), (std::vector<int32_t>{7, 7, 7, 7}));

    // Zero fields again: the block stays where it is instead of creeping over the program.
    EXPECT_FALSE(PatchBootData(Mem, true, false));
    EXPECT_EQ(Mem.Desc.AdrSignatur, SIG + 4);
    EXPECT_EQ(Bytes(Mem, SIG + 4, SIG + 19), BLOCK_TAIL);
    EXPECT_EQ(Mem.ByteAt(SIG + 20), 0x11);
    GetDataInfo(Mem);
    EXPECT_EQ(Mem.Desc.AdrSignatur, SIG + 4);
    EXPECT_EQ(Mem.Desc.AppPgPrgTi, 0); // page length, baud and minor 0: the times read as 0
}

} // namespace
} // namespace vortan
