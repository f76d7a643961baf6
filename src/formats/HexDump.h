#pragma once
// Hex-dump files: an optional address token, then up to 16 byte tokens per line.

#include "image/MemRout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vortan {

std::string LoadHexDump(MemImage& Mem, const std::string& AktFileName, int32_t Language);
// Evaluates a file already in memory; clears the image first, and again after a bad line.
std::string ParseHexDump(MemImage& Mem, std::string_view Text, int32_t Language);
// The file for an image that holds data.
std::string FormatHexDump(const MemImage& Mem);
std::string SaveHexDump(const MemImage& Mem, const std::string& AktFileName, int32_t Language);

} // namespace vortan
