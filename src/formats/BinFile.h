#pragma once
// Raw binary files: no address, the content always starts at 0.

#include <string>

#include "image/MemRout.h"

namespace vortan {

std::string LoadBinFile(MemImage& Mem, const std::string& AktFileName);
std::string SaveBinFile(const MemImage& Mem, const std::string& AktFileName);

} // namespace vortan
