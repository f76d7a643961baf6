#pragma once
// Raw binary files: no address, the content always starts at 0.

#include "image/MemRout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vortan {

// A file of more than 16 MiB (the image from 0 to FFFFFFh) is refused.
std::string LoadBinFile(MemImage& Mem, const std::string& AktFileName, int32_t Language);
// Clears the image and lays the bytes of a file already in memory into it from address 0; an ELF
// file is refused, as its bytes are no image.
std::string ParseBinFile(MemImage& Mem, std::string_view Bytes, int32_t Language);
// The file for an image: its bytes from MemStartAdr to MemStopAdr, with no header.
std::string_view BinContent(const MemImage& Mem);
std::string SaveBinFile(const MemImage& Mem, const std::string& AktFileName);

} // namespace vortan
