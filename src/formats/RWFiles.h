#pragma once
// Object files: format numbers, the load/save dispatch and the shared hexadecimal conversion.
// Every reader and writer returns a text that is empty on success and otherwise the whole
// message for the user in the current language.

#include "image/MemRout.h"

#include <cstdint>
#include <string>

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

// Reads AktFileName in format FileTyp into the image; evaluates the descriptor after a good read.
std::string LoadFile(MemImage& Mem, const std::string& AktFileName, int32_t FileTyp, int32_t Language);
// Writes the image in format FileTyp beside the file and renames it over the file, so a failed
// save keeps the old file; an image reaching outside 0..MAXRAMMEM is refused. The image is never
// changed.
std::string SaveFile(const MemImage& Mem, const std::string& AktFileName, int32_t FileTyp, int32_t Language);
// Name of a format in the current language.
std::string GetFileTypStr(int32_t FileFormat, int32_t Language);
// Low 24 bits of X as six upper-case hexadecimal digits.
std::string DecHex(int32_t X);

} // namespace vortan
