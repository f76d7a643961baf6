#pragma once
// Object files: the load/save dispatch and the shared hexadecimal conversion.
// Every reader and writer returns a text that is empty on success and otherwise the whole
// message for the user in the current language.

#include "config/FileFormat.h"
#include "image/MemRout.h"

#include <cstdint>
#include <string>

namespace vortan {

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
