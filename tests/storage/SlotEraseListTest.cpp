// Erasing all slots with cancel, and the slot list as menu captions.
#include "SimBox.h"
#include "storage/FlSave.h"
#include "storage/SlotList.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vortan {
namespace {

using test::ProgressRecorder;
using test::SimBox;

bool Erased(const std::vector<uint8_t>& Sector) {
    return std::all_of(Sector.begin(), Sector.end(), [](uint8_t B) { return B == 0xFF; });
}

TEST(EraseAllSlots, CancelDuringSlotFiveSparesSixToSixteenAndTheBarEndsAt256) {
    SimBox B;
    for (int S = 0; S < SLOT_COUNT; ++S)
        B.Box().Storage().Sector(S)[100] = 0x12;
    ProgressRecorder Rec;
    // The click made while slot 5 was erased arrives with the events before slot 6.
    Rec.OnEvents = [](ProgressRecorder& R) { R.Cancel = R.Cancel || R.Positions.back() == 6 * 16; };
    EraseAllSlots(*B.Session, Rec, DEUTSCH);
    for (int S = 0; S < SLOT_COUNT; ++S)
        EXPECT_EQ(Erased(B.Box().Storage().Sector(S)), S < 5) << "slot " << S + 1;
    EXPECT_EQ(Rec.Positions.size(), 16u);
    EXPECT_EQ(Rec.Positions.back(), 256);
}

TEST(SlotCaption, FreeSlotsAndNamedSlotsInBothLanguages) {
    struct Case {
        int32_t I;
        TFileNameRec Rec;
        int32_t Lang;
        const char* Caption;
    };
    const Case CASES[] = {
        {2, {"Lamp", 12}, DEUTSCH, "P.: 3 --> Lamp / Vers.: 12"},
        {2, {"Lamp", 12}, ENGLISH, "P.: 3 --> Lamp / Vers.: 12"},
        {15, {"", 0}, ENGLISH, "P.: 16 --> Empty"},
        {0, {"Old name", 0}, DEUTSCH, "P.: 1 --> Frei"},
    };
    for (const Case& C : CASES)
        EXPECT_EQ(SlotCaption(C.I, C.Rec, C.Lang), C.Caption);
}

TEST(LoadSlotCaptions, NamesFromTheBoxBecomeCaptionsAndAMissingByteChangesNone) {
    SimBox B;
    std::vector<uint8_t>& S3 = B.Box().Storage().Sector(2);
    S3[1] = 0x10; // a used header
    S3[8] = 12;
    std::fill(S3.begin() + 16, S3.begin() + 36, ' ');
    std::copy_n("Lamp", 4, S3.begin() + 16);
    B.S.Language = ENGLISH;
    ASSERT_TRUE(LoadSlotCaptions(*B.Session, B.S));
    EXPECT_EQ(B.S.FlNmRecAry[2].FN, "P.: 3 --> Lamp / Vers.: 12");
    EXPECT_EQ(B.S.FlNmRecAry[2].VNr, 12);
    EXPECT_EQ(B.S.FlNmRecAry[15].FN, "P.: 16 --> Empty");

    sim::SimOptions O;
    O.Faults.DropReplyN = 21 * 4 + 5; // inside the fifth entry
    SimBox Short(O);
    EXPECT_FALSE(LoadSlotCaptions(*Short.Session, Short.S));
    EXPECT_EQ(Short.S.FlNmRecAry[0].FN, "");
}

} // namespace
} // namespace vortan
