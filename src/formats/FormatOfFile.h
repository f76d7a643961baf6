#pragma once
// The object-file format a file's name and content say, for a command line without --format.

#include <cstdint>
#include <optional>
#include <string>

namespace vortan {

// The extension decides the family (.hex, .ihx: Intel HEX; .s19, .s28, .s37, .srec: Motorola;
// .tek: Tektronix; .bin: binary); an existing file's first records then tell extended Intel HEX,
// S1/S2/S3 and extended Tektronix apart. A name without a known extension is told by its content
// alone (':' Intel, 'S' Motorola, '%' or '/' Tektronix). Empty when neither tells.
std::optional<int32_t> FormatOfFile(const std::string& Path);

} // namespace vortan
