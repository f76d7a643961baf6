#pragma once
// Tektronix hex files: the standard format ("/" records, format 4) and the extended format
// ("%" blocks, format 5). Both writers stop at address FFFFh.

#include "image/MemRout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vortan {

std::string LoadTektronics(MemImage& Mem, const std::string& AktFileName, int32_t Language);
std::string LoadTektronicsExt(MemImage& Mem, const std::string& AktFileName, int32_t Language);
// Evaluate a file already in memory; each clears the image first, and again after a bad line.
std::string ParseTektronics(MemImage& Mem, std::string_view Text, int32_t Language);
std::string ParseTektronicsExt(MemImage& Mem, std::string_view Text, int32_t Language);

// Both writers hold images that end at or below this address.
inline constexpr int32_t TEKTRONIX_LAST_ADDRESS = 0xFFFF;
// The files for an image that holds data and ends at or below TEKTRONIX_LAST_ADDRESS.
std::string FormatTektronics(const MemImage& Mem);
std::string FormatTektronicsExt(const MemImage& Mem);
std::string SaveTektronics(const MemImage& Mem, const std::string& AktFileName, int32_t Language);
std::string SaveExtTektronics(const MemImage& Mem, const std::string& AktFileName, int32_t Language);

} // namespace vortan
