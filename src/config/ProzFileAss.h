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

// The form a path is recorded and looked up in: absolute and lexically normal, so "./a.hex",
// "/dir/./a.hex" and "/dir/a.hex" are one file. Letter case still counts.
std::string ProzFileAssKey(std::string_view Path);
// Bytes before the first record: a UTF-8 byte-order mark that an editor put in front. A record
// never begins with those bytes, as its length byte is at most 150.
std::size_t ProzFileAssHead(std::string_view Content);
// Index of the first whole record after the head of the file content whose FN has the key of
// Name, or -1; records written before keys were normal are found as well. A cut-off record at
// the end is no record; a length byte above 150 is taken as 150.
int32_t FindProzFileAss(std::string_view Content, std::string_view Name, TProzFileAss& Found);
// Whether the record's fuse fields each hold a byte, 0..255.
bool FusesAreBytes(const TProzFileAss& R);

} // namespace vortan
