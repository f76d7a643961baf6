#pragma once
// Records of the processor-file association file "PrFileAssW.TXT": 256 bytes each, no header.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vortan {

inline constexpr const char* PROZ_FILE_ASS_NAME = "PrFileAssW.TXT";
inline constexpr std::size_t PROZ_FILE_ASS_SIZE = 256;
// FN is a short string of at most 150 characters; a longer path is not stored.
inline constexpr std::size_t PROZ_FILE_ASS_FN_MAX = 150;

struct TProzFileAss {
    std::string FN;
    int32_t FF = 0; // file format
    int32_t PT = 0; // processor code
    int32_t PS = 0; // always 0
    int32_t FL = 0;
    int32_t FH = 0;
    int32_t FE = 0;
};

using ProzFileAssBytes = std::array<char, PROZ_FILE_ASS_SIZE>;

// Every byte not named by a field is 0.
ProzFileAssBytes EncodeProzFileAss(const TProzFileAss& R);
// Index of the first whole record of the file content whose FN equals Name exactly, or -1.
// A cut-off record at the end is no record; a length byte above 150 is taken as 150.
int32_t FindProzFileAss(std::string_view Records, std::string_view Name, TProzFileAss& Found);

} // namespace vortan
