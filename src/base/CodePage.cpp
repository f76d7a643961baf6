/*
 * Converts text between Windows-1252 bytes and UTF-8, going through one Unicode code point at a
 * time. Only the bytes 80h to 9Fh need the table; the others equal their code points. Characters
 * that the code page lacks become a question mark, so the way from UTF-8 can lose text.
 */
#include "base/CodePage.h"

#include <array>
#include <cstdint>

namespace vortan {
namespace {

// 80h..9Fh. The five bytes Windows-1252 leaves free keep their C1 control characters, as
// Windows itself maps them, so that every byte survives the way there and back.
constexpr std::array<char32_t, 32> HIGH_CONTROL_ROW{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CharOf(uint8_t B) {
    return B >= 0x80 && B <= 0x9F ? HIGH_CONTROL_ROW[B - 0x80] : B;
}

// U+FFFD, the mark NextChar returns for bad input, is not in the table and so also ends as '?'.
int ByteOf(char32_t C) {
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF)) return static_cast<int>(C);
    for (std::size_t I = 0; I < HIGH_CONTROL_ROW.size(); ++I)
        if (HIGH_CONTROL_ROW[I] == C) return static_cast<int>(0x80 + I);
    return '?';
}

// Three bytes are enough, since CharOf yields nothing above FFFFh. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& Out, char32_t C) {
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}

// The character at Text[I], moving I past it; a malformed sequence yields U+FFFD and one byte.
char32_t NextChar(std::string_view Text, std::size_t& I) {
    const auto Lead = static_cast<uint8_t>(Text[I++]);
    if (Lead < 0x80) return Lead;
    const int Follow = Lead >= 0xF0 && Lead <= 0xF4  ? 3
                       : Lead >= 0xE0                ? 2
                       : Lead >= 0xC2 && Lead < 0xE0 ? 1
                                                     : -1;
    if (Follow < 0 || I + static_cast<std::size_t>(Follow) > Text.size()) return 0xFFFD;
    // The mask keeps the lead byte's payload: 1Fh, 0Fh or 07h for one, two or three following
    // bytes.
    char32_t C = Lead & (0x3F >> Follow);
    for (int K = 0; K < Follow; ++K) {
        const auto B = static_cast<uint8_t>(Text[I + static_cast<std::size_t>(K)]);
        if ((B & 0xC0) != 0x80) return 0xFFFD;
        C = (C << 6) | (B & 0x3F);
    }
    static constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms: E0 80 80 decodes to 0, below the 800h that a three-byte form must
    // reach. Surrogates are refused as well.
    if (C < SMALLEST[Follow] || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) return 0xFFFD;
    I += static_cast<std::size_t>(Follow);
    return C;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view Bytes) {
    std::string Out;
    Out.reserve(Bytes.size());
    for (const char B : Bytes)
        AppendUtf8(Out, CharOf(static_cast<uint8_t>(B)));
    return Out;
}

// Each decoded character gives exactly one byte, so the reserved size is never exceeded.
std::string Utf8ToCp1252(std::string_view Text) {
    std::string Out;
    Out.reserve(Text.size());
    for (std::size_t I = 0; I < Text.size();)
        Out += static_cast<char>(ByteOf(NextChar(Text, I)));
    return Out;
}

} // namespace vortan
