#pragma once
// How one image byte travels to a bootloader (fixtures over DMX, and the box's own): a marker
// (254 when bit 7 is clear, 255 when set), then the low 7 bits XOR the mask of its half.
// The masks are shared with the bootloaders, so they live here and nowhere else.

#include <array>
#include <cstdint>

namespace vortan {

inline constexpr uint8_t WORD_MASK_LOW = 0x5A;  // bytes below 128
inline constexpr uint8_t WORD_MASK_HIGH = 0x33; // bytes of 128 and above
inline constexpr uint8_t WORD_MARK_LOW = 254;
inline constexpr uint8_t WORD_MARK_HIGH = 255;

// Marker and coded value of one byte.
inline std::array<uint8_t, 2> EncodeWordByte(uint8_t B) {
    const bool High = (B & 0x80) != 0;
    const uint8_t Mask = High ? WORD_MASK_HIGH : WORD_MASK_LOW;
    return {High ? WORD_MARK_HIGH : WORD_MARK_LOW, static_cast<uint8_t>((B & 0x7F) ^ Mask)};
}

// The byte back from its marker and coded value; -1 when the marker is neither 254 nor 255.
inline int32_t DecodeWordByte(uint8_t Marker, uint8_t Coded) {
    if (Marker == WORD_MARK_LOW) return (Coded ^ WORD_MASK_LOW) & 0x7F;
    if (Marker == WORD_MARK_HIGH) return 0x80 | ((Coded ^ WORD_MASK_HIGH) & 0x7F);
    return -1;
}

} // namespace vortan
