// A title with letters beyond ASCII, from the patcher through the image and the box's slot
// back to the slot list, keeps its letters: one code page on every way out and in.
#include "SimBox.h"
#include "config/Catalogue.h"
#include "patcher/BootData.h"
#include "storage/FlSave.h"
#include "storage/SlotList.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

using test::ProgressRecorder;
using test::SimBox;

constexpr int32_t SIG = 0x100;

TEST(EightBitText, PatchedTitleReachesTheImageTheSlotAndTheSlotList) {
    MemImage Mem;
    Mem.InitMemRout();
    for (int32_t A = 0; A < 0x200; ++A)
        Mem.WriteByte(A, 0x11);
    Mem.WriteByte(SIG, 0xA5);
    Mem.WriteByte(SIG + 1, 0x55);
    Mem.WriteByte(SIG + 2, 0x07);
    GetDataInfo(Mem);
    ASSERT_EQ(Mem.Desc.AdrSignatur, SIG);
    Mem.Desc.FileInfo = "Grün € 5";
    Mem.Desc.AppVersNr = 4;
    Mem.Desc.AppCpuNr = ATMEGA32;
    PatchBootData(Mem, false, false);

    // The image holds Windows-1252 bytes, and the descriptor reads them back as the same text.
    const std::string Expected = "Gr\xFCn \x80 5";
    std::string Written;
    for (int32_t A = SIG + 8; Mem.ByteAt(A) != 0; ++A)
        Written += static_cast<char>(Mem.ByteAt(A));
    EXPECT_EQ(Written, Expected);
    GetDataInfo(Mem);
    EXPECT_EQ(Mem.Desc.FileInfo, "Grün € 5            ");
    EXPECT_EQ(Mem.Desc.DataInfo, "Grün € 5  <Vers.: 4 >");

    // Into slot 3 and back through the box's list.
    SimBox B;
    ASSERT_TRUE(B.P.TestProgrammerReady());
    ProgressRecorder Rec;
    int32_t PB = 1;
    ASSERT_TRUE(SendVortan(*B.Session, Mem, B.S, 3, Rec, PB));
    const std::vector<uint8_t>& Slot = B.Box().Storage().Sector(2);
    EXPECT_EQ(std::string(Slot.begin() + 16, Slot.begin() + 24), Expected);
    ASSERT_TRUE(LoadSlotCaptions(*B.Session, B.S));
    EXPECT_EQ(B.S.FlNmRecAry[2].FN, "P.: 3 --> Grün € 5 / Vers.: 4");
}

} // namespace
} // namespace vortan
