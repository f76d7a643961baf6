#include "storage/SlotList.h"

namespace vortan {

std::string SlotCaption(int32_t I, const TFileNameRec& Rec, int32_t Language) {
    std::string Caption = "P.: " + std::to_string(I + 1) + " --> ";
    if (Rec.VNr == 0) return Caption + (Language == DEUTSCH ? "Frei" : "Empty");
    return Caption + Rec.FN + " / Vers.: " + std::to_string(Rec.VNr);
}

bool LoadSlotCaptions(LinkSession& Link, Settings& Set) {
    // The list entries carry no checksum: a byte changed on the line would name a slot
    // wrongly. The list read twice alike is the evidence.
    if (!Link.Prog.ReadFileListFromVortan()) return false;
    const auto First = Set.FlNmRecAry;
    if (!Link.Prog.ReadFileListFromVortan()) return false;
    for (int32_t I = 0; I < SLOT_COUNT; ++I) {
        const auto& A = First[static_cast<std::size_t>(I)];
        const auto& B = Set.FlNmRecAry[static_cast<std::size_t>(I)];
        if (A.VNr != B.VNr || A.FN != B.FN) return false;
    }
    for (int32_t I = 0; I < SLOT_COUNT; ++I) {
        TFileNameRec& Rec = Set.FlNmRecAry[static_cast<std::size_t>(I)];
        Rec.FN = SlotCaption(I, Rec, Set.Language);
    }
    return true;
}

SlotListRead ReadSlotList(LinkSession& Link, Settings& Set) {
    Link.Reopen();
    if (!Link.IdentifyBox()) return SlotListRead::NoBox;
    return LoadSlotCaptions(Link, Set) ? SlotListRead::Read : SlotListRead::Broken;
}

} // namespace vortan
