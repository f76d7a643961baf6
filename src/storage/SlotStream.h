#pragma once
// What a storage slot of the box holds: a 16-byte header the box programs targets from, the
// descriptor title, then the image from address 0, sent in 32-byte blocks.

#include "config/CoTypVar.h"
#include "image/MemRout.h"

#include <array>
#include <cstdint>

namespace vortan {

inline constexpr int32_t SLOT_HEADER_LEN = 16;
inline constexpr int32_t SLOT_TITLE_LEN = 24;
// Stream offset of image address 0.
inline constexpr int32_t SLOT_IMAGE_OFFSET = SLOT_HEADER_LEN + SLOT_TITLE_LEN;

// Largest MemStopAdr a slot takes for the box's storage code; -1 for a code without a limit.
int32_t SlotCapacity(int32_t FlashCode);

// Last image address the transfer loop reads; the stream ends 8 bytes before it, on a block boundary.
inline int32_t SlotStreamEnd(int32_t MemStopAdr) {
    return (MemStopAdr + SLOT_IMAGE_OFFSET) | 31;
}

// Low 8 bits of the sum of the image bytes 0 .. MemStopAdr.
uint8_t ImageChecksum(const MemImage& Mem);

// Header and title: the first 40 bytes of the slot stream.
std::array<uint8_t, SLOT_IMAGE_OFFSET> SlotHead(const MemImage& Mem, const Settings& Set);

} // namespace vortan
