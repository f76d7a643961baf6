#pragma once
// The AVR on the ISP cable, seen through its serial programming interface: real flash (programming
// only clears bits, an erase sets them), the part's own page buffer, fuses and lock bits.

#include "AvrParts.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vortan::sim {

class AvrTarget {
  public:
    // An unknown part code leaves a target without flash.
    AvrTarget(int32_t PartCode, bool Present);

    // Holds the target in reset and enables programming; false when nothing answers.
    bool EnterProgMode();
    void Release() { ProgMode = false; }
    bool InProgMode() const { return ProgMode; }

    // Byte address the box works on; the box sets it a byte at a time.
    void SetAddressByte(int Index, uint8_t Value);
    uint32_t Address() const { return Adr; }

    uint8_t ReadByte();                // at the address, then advances it
    uint8_t ProgramByte(uint8_t Data); // returns what reads back, then advances
    // Into the page buffer at the address, then advances by 8. The buffer is addressed by the low
    // bits of the address only, so a load beyond its size overwrites its start.
    void LoadPage8(const uint8_t* Data);
    bool WritePage(); // the page last loaded into; false on a part without a page buffer
    bool ChipErase();
    // One four-byte instruction executed as a write.
    void Execute(const std::array<uint8_t, 4>& Instr);
    void WriteClassicLock(uint8_t Lock);

    // Inspection.
    const AvrPart* Part() const { return Part_; }
    bool Present() const { return IsPresent; }
    std::vector<uint8_t>& Flash() { return Mem; }
    const std::vector<uint8_t>& Flash() const { return Mem; }
    uint8_t FuseLow() const { return FuseL; }
    uint8_t FuseHigh() const { return FuseH; }
    uint8_t FuseExt() const { return FuseE; }
    uint8_t LockBits() const { return Lock; }
    bool ReadLocked() const { return (Lock & 0x03) == 0x00; }
    bool WriteLocked() const { return (Lock & 0x01) == 0x00; }
    const std::vector<std::array<uint8_t, 4>>& Instructions() const { return Executed; }
    int PageWrites() const { return PageWriteCount; }
    int Erases() const { return EraseCount; }

  private:
    uint32_t Wrap(uint32_t A) const { return Mem.empty() ? 0 : A % Mem.size(); }

    bool HasFuse(uint8_t Fuse) const { return Part_ != nullptr && (Part_->Fuses & Fuse) != 0; }

    const AvrPart* Part_;
    bool IsPresent;
    bool ProgMode = false;
    uint32_t Adr = 0;
    std::vector<uint8_t> Mem;
    std::vector<uint8_t> PageBuf;
    uint32_t LastLoadPage = 0;
    uint8_t FuseL = 0xFF, FuseH = 0xFF, FuseE = 0xFF, Lock = 0xFF;
    std::vector<std::array<uint8_t, 4>> Executed;
    int PageWriteCount = 0;
    int EraseCount = 0;
};

} // namespace vortan::sim
