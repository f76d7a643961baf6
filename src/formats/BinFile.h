#pragma once
// Raw binary files: no address, the content always starts at 0.

#include "image/MemRout.h"

#include <string>
#include <string_view>

namespace vortan {

std::string LoadBinFile(MemImage& Mem, const std::string& AktFileName);
// Lays the bytes of a file already in memory into the image from address 0.
void PutBinBytes(MemImage& Mem, std::string_view Bytes);
std::string SaveBinFile(const MemImage& Mem, const std::string& AktFileName);

} // namespace vortan
