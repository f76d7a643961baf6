#pragma once
// Helpers shared by the object-file readers and writers: hexadecimal digits and fields, and
// the durable write of a whole object file.

#include "base/FileIo.h"
#include "base/FileRead.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortan {

// Value of every character as a hexadecimal digit (either case), -1 for the rest; a table,
// because the readers ask for every digit of files of many megabytes.
inline constexpr std::array<int8_t, 256> HEX_VALUES = [] {
    std::array<int8_t, 256> T{};
    T.fill(-1);
    for (int C = 0; C < 10; ++C)
        T['0' + C] = static_cast<int8_t>(C);
    for (int C = 0; C < 6; ++C)
        T['A' + C] = T['a' + C] = static_cast<int8_t>(10 + C);
    return T;
}();

inline int HexDigitValue(char C) {
    return HEX_VALUES[static_cast<unsigned char>(C)];
}

inline constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Appends the low Digits nibbles of V as upper-case hexadecimal digits, most significant first.
inline void AppendHex(std::string& Out, uint32_t V, int Digits) {
    for (int I = Digits - 1; I >= 0; --I)
        Out.push_back(HEX_DIGITS[(V >> (4 * I)) & 0xF]);
}

// Value of the field of up to Digits hexadecimal digits at character position Pos (counted
// from 1). A field cut short by the end of the line is read from the digits present; a field
// wholly beyond the end, or holding a non-digit, has no value.
inline std::optional<uint32_t> HexField(std::string_view Line, std::size_t Pos, std::size_t Digits) {
    if (Pos == 0 || Pos > Line.size()) return std::nullopt;
    const std::size_t End = std::min(Line.size(), Pos - 1 + Digits);
    uint32_t V = 0;
    for (std::size_t I = Pos - 1; I < End; ++I) {
        const int D = HexDigitValue(Line[I]);
        if (D < 0) return std::nullopt;
        V = (V << 4) | static_cast<uint32_t>(D);
    }
    return V;
}

// Whether the line ends exactly at character position Last (counted from 1), blanks after it
// aside: a record holds the characters its fields give and nothing more.
inline bool EndsAt(std::string_view Line, std::size_t Last) {
    const std::size_t End = Line.find_last_not_of(" \t");
    return End != std::string_view::npos && End + 1 == Last;
}

// Sum of the Digits low 4-bit halves of V, each 0..15.
inline uint32_t NibbleSum(uint32_t V, int Digits) {
    uint32_t Sum = 0;
    for (int I = 0; I < Digits; ++I)
        Sum += (V >> (4 * I)) & 0xF;
    return Sum;
}

// The refusal of a file whose first bytes say that it holds no image in the chosen format: an ELF
// file in any format, a UTF-16 text in the text formats. Empty for any other file.
std::string ForeignContentText(std::string_view Bytes, bool TextFormat, int32_t Language);

// Puts Content in place of the file Name: it is written beside it and renamed over it, so a
// failed save leaves the old file as it was. Returns an empty text, CreateError when no file can
// be made there, or WriteError.
std::string PutObjectFile(const std::string& Name, std::string_view Content, const std::string& CreateError,
                          const std::string& WriteError);
// The same for content handed over in pieces (see ReplaceFileContent).
std::string PutObjectFile(const std::string& Name, const ContentProducer& Produce,
                          const std::string& CreateError, const std::string& WriteError);

} // namespace vortan
