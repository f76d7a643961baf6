#pragma once
// Key of the scrambled Intel HEX variant. These constants must match the tool that scrambles
// the files; they live here and nowhere else.

#include <array>
#include <cstdint>

namespace vortan {

inline constexpr char SCRAMBLE_MARKER[] = "A050098235634CX";

inline constexpr int32_t KEY_SEED = 0x2F1B;
inline constexpr int32_t KEY_MULTIPLIER = 1103515245;
inline constexpr int32_t KEY_ADDEND = 12345;
inline constexpr int32_t KEY_MODULUS = 2147483647;
inline constexpr int32_t KEY_MASK = 0x1F;
inline constexpr int32_t KEY_START_INDEX = 1234;

inline constexpr std::size_t KEY_TABLE_SIZE = 4096;
using KeyTable = std::array<int32_t, KEY_TABLE_SIZE>;

// Fills the table as the marker line demands: a linear congruential sequence in wrapping
// signed 32-bit arithmetic, cut down by the mask.
KeyTable BuildKeyTable();

} // namespace vortan
