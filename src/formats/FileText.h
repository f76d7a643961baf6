#pragma once
// Helpers shared by the object-file readers and writers: language choice of a message,
// whole-file reading, line splitting and hexadecimal digits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortan {

inline constexpr std::size_t MAX_LINE = 255;

// English when Language is 2, German for any other value.
inline std::string Msg(int32_t Language, const char* English, const char* German) {
    return Language == 2 ? English : German;
}

enum class ReadStatus { Ok, OpenFailed, ReadFailed };

// Reads a whole file, in one read where its size is known, keeping at most MaxBytes;
// Status tells an open failure from a read failure.
ReadStatus ReadWholeFile(const std::string& Name, std::vector<char>& Out,
                         std::size_t MaxBytes = static_cast<std::size_t>(-1) / 2);

// Splits a buffer into text lines (ended by LF, CR LF or CR); each line keeps at most its first
// 255 characters, the rest of a longer line is skipped.
class LineReader {
public:
    explicit LineReader(std::string_view Text) : Rest(Text) {}
    std::optional<std::string_view> Next();

private:
    std::string_view Rest;
};

// Value of one hexadecimal digit (either case), or -1.
inline int HexDigitValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

inline constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Appends the low Digits nibbles of V as upper-case hexadecimal digits, most significant first.
inline void AppendHex(std::string& Out, uint32_t V, int Digits) {
    for (int I = Digits - 1; I >= 0; --I) Out.push_back(HEX_DIGITS[(V >> (4 * I)) & 0xF]);
}

} // namespace vortan
