#pragma once
// The numbers of the object-file formats, as the settings, the quick list and the association
// file keep them.

#include <cstdint>

namespace vortan {

inline constexpr int32_t BinFile = 0;
inline constexpr int32_t HexFile = 1;
inline constexpr int32_t IntStHex = 2;
inline constexpr int32_t IntExHex = 3;
inline constexpr int32_t TektHex = 4;
inline constexpr int32_t TektExHex = 5;
inline constexpr int32_t MotS1 = 6;
inline constexpr int32_t MotS2 = 7;
inline constexpr int32_t MotS3 = 8;

} // namespace vortan
