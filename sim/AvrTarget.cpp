#include "AvrTarget.h"

namespace vortan::sim {

AvrTarget::AvrTarget(int32_t PartCode, bool Present)
    : Part_(FindAvrPart(PartCode)), IsPresent(Present), Mem(Part_ ? Part_->FlashBytes : 0, 0xFF),
      PageBuf(Part_ ? Part_->PageBytes : 0, 0xFF) {}

bool AvrTarget::EnterProgMode() {
    ProgMode = IsPresent;
    return ProgMode;
}

void AvrTarget::SetAddressByte(int Index, uint8_t Value) {
    const int Shift = 8 * Index;
    Adr = (Adr & ~(0xFFu << Shift)) | (static_cast<uint32_t>(Value) << Shift);
}

uint8_t AvrTarget::ReadByte() {
    uint8_t R = 0xFF; // a target that is not listening leaves the line high
    if (ProgMode && !Mem.empty()) R = ReadLocked() ? 0x00 : Mem[Wrap(Adr)];
    ++Adr;
    return R;
}

uint8_t AvrTarget::ProgramByte(uint8_t Data) {
    uint8_t R = 0xFF;
    if (ProgMode && !Mem.empty()) {
        uint8_t& Cell = Mem[Wrap(Adr)];
        if (!WriteLocked()) Cell &= Data;
        R = ReadLocked() ? 0x00 : Cell;
    }
    ++Adr;
    return R;
}

void AvrTarget::LoadPage8(const uint8_t* Data) {
    if (ProgMode && !Mem.empty() && !PageBuf.empty()) {
        const uint32_t Size = static_cast<uint32_t>(PageBuf.size());
        for (uint32_t I = 0; I < 8; ++I)
            PageBuf[(Adr + I) % Size] = Data[I];
        LastLoadPage = Wrap(Adr) / Size;
    }
    Adr += 8;
}

bool AvrTarget::WritePage() {
    if (!ProgMode || Mem.empty() || PageBuf.empty()) return false;
    ++PageWriteCount;
    const std::size_t Base = static_cast<std::size_t>(LastLoadPage) * PageBuf.size();
    if (!WriteLocked())
        for (std::size_t I = 0; I < PageBuf.size() && Base + I < Mem.size(); ++I)
            Mem[Base + I] &= PageBuf[I];
    // The page buffer empties itself after a write, as on the real part.
    PageBuf.assign(PageBuf.size(), 0xFF);
    return !WriteLocked();
}

bool AvrTarget::ChipErase() {
    if (!ProgMode) return false;
    ++EraseCount;
    Mem.assign(Mem.size(), 0xFF);
    Lock = 0xFF;
    return true;
}

void AvrTarget::Execute(const std::array<uint8_t, 4>& Instr) {
    if (!ProgMode) return;
    Executed.push_back(Instr);
    if (Instr[0] != 0xAC) return;
    if (Instr[1] == 0x80) {
        ChipErase();
        return;
    }
    if (Instr[1] == 0xE0) {
        Lock &= Instr[3]; // lock bits are only ever programmed; the erase clears them
        return;
    }
    if (WriteLocked()) return; // a locked part keeps its fuses
    // A fuse byte the part does not have is not there to be written.
    if (Instr[1] == 0xA0 && HasFuse(FUSE_LOW)) FuseL = Instr[3];
    if (Instr[1] == 0xA8 && HasFuse(FUSE_HIGH)) FuseH = Instr[3];
    if (Instr[1] == 0xA4 && HasFuse(FUSE_EXT)) FuseE = Instr[3];
}

void AvrTarget::WriteClassicLock(uint8_t L) {
    if (ProgMode) Lock &= L;
}

} // namespace vortan::sim
