#pragma once
// Intel HEX files (formats 2 and 3 alike). The reader also takes the scrambled variant that
// begins with a marker line; the writer never scrambles.

#include "image/MemRout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vortan {

std::string LoadIntelHex(MemImage& Mem, const std::string& AktFileName, int32_t Language);
// Evaluates a file already in memory; clears the image first, and again after a bad line.
std::string ParseIntelHex(MemImage& Mem, std::string_view Text, int32_t Language);
// The file for an image that holds data.
std::string FormatIntelHex(const MemImage& Mem);
std::string SaveIntelHex(const MemImage& Mem, const std::string& AktFileName, int32_t Language);

} // namespace vortan
