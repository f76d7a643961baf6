#pragma once
// The AVR parts the simulator can put on the ISP cable or into a fixture, as their data sheets
// describe them: signature, flash size, the page buffer of serial programming and the fuse bytes
// that the Write Fuse instructions ($AC $A0 / $A8 / $A4) reach. A part is named by the same number
// the application uses for it, so that a test can start the box with the part it programs; every
// other fact here is the simulator's own.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vortan::sim {

enum FuseByte : uint8_t { FUSE_LOW = 1, FUSE_HIGH = 2, FUSE_EXT = 4 };

struct AvrPart {
    int32_t Code;
    const char* Name;
    std::array<uint8_t, 3> Signature;
    uint32_t FlashBytes;
    uint32_t PageBytes; // 0: no page buffer, the flash is programmed a byte at a time
    uint8_t Fuses;      // FuseByte bits
};

std::span<const AvrPart> AvrParts();
// The part with this number, or with this name (case does not matter); nullptr when none.
const AvrPart* FindAvrPart(int32_t Code);
const AvrPart* FindAvrPart(const std::string& CodeOrName);

} // namespace vortan::sim
