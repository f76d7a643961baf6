#pragma once
// Motorola S-record files: one reader for S1, S2 and S3 records, one writer per record kind.

#include "image/MemRout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vortan {

std::string LoadMotorola(MemImage& Mem, const std::string& AktFileName, int32_t Language);
// Evaluates a file already in memory; clears the image first, and again after a bad line.
std::string ParseMotorola(MemImage& Mem, std::string_view Text, int32_t Language);
// The file for an image that holds data, with S1, S2 or S3 records for SX = 1, 2 or 3; S1
// holds images that end at FFFFh.
std::string FormatMotorola(const MemImage& Mem, int32_t SX);
// SX = 1, 2 or 3 writes S1, S2 or S3 records.
std::string SaveMotorola(const MemImage& Mem, const std::string& AktFileName, int32_t SX, int32_t Language);

} // namespace vortan
