#include "formats/HexDump.h"

#include "formats/ReaderFrame.h"

#include <algorithm>
#include <string_view>

namespace vortan {
namespace {

constexpr int32_t BYTES_PER_LINE = 16;
// One byte on a line of its own as the writer lays it out: address, four blanks, byte, blank, CR LF.
constexpr std::size_t ONE_BYTE_LINE = 15;

struct Token {
    uint32_t Value = 0;
    bool Long = false; // more than two characters
    bool Error = true; // not hexadecimal, or no further token on the line
};

// Takes the next run of non-space characters behind Pos (20h is the only separator).
Token NextToken(std::string_view Line, std::size_t& Pos) {
    while (Pos < Line.size() && Line[Pos] == ' ')
        ++Pos;
    Token T;
    if (Pos >= Line.size()) return T;
    const std::size_t Begin = Pos;
    while (Pos < Line.size() && Line[Pos] != ' ')
        ++Pos;
    const std::string_view Text = Line.substr(Begin, Pos - Begin);
    T.Long = Text.size() > 2;
    // Eight digits fill 32 bits; a longer token cannot be a number of the image.
    if (Text.size() > 8) return T;
    for (const char C : Text) {
        const int D = HexDigitValue(C);
        if (D < 0) return T;
        T.Value = (T.Value << 4) | static_cast<uint32_t>(D);
    }
    T.Error = false;
    return T;
}

bool StartsDataLine(std::string_view Line) {
    return !Line.empty() && (Line[0] == ' ' || HexDigitValue(Line[0]) >= 0);
}

} // namespace

std::string LoadHexDump(MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    return LoadTextFile(Mem, AktFileName, Language, &ParseHexDump, FullImageText(ONE_BYTE_LINE));
}

std::string ParseHexDump(MemImage& Mem, std::string_view Text, int32_t Language) {
    int64_t Adr = 0;
    return ParseEachLine(Mem, Text, Language, [&](std::string_view Line, int64_t LineNr) -> std::string {
        if (!StartsDataLine(Line)) return {};
        std::size_t Pos = 0;
        Token T = NextToken(Line, Pos);
        if (T.Long && !T.Error) {
            Adr = T.Value;
            T = NextToken(Line, Pos);
        }
        if (T.Long || T.Error || T.Value > 255)
            return Msg(Language, "Hex-dump data not correct", "Hex-dump Daten nicht korrekt");
        while (!T.Long && !T.Error) {
            if (Adr > MAXRAMMEM) return OutOfImageText(Language, "Hex-dump", LineNr);
            Mem.WriteByte(static_cast<int32_t>(Adr), static_cast<int32_t>(T.Value));
            ++Adr;
            T = NextToken(Line, Pos);
        }
        return {};
    });
}

std::string FormatHexDump(const MemImage& Mem) {
    std::string Out;
    Out.reserve(static_cast<std::size_t>(Mem.MemStopAdr - Mem.MemStartAdr) / BYTES_PER_LINE * 60 + 64);
    for (int64_t Adr = Mem.MemStartAdr; Adr <= Mem.MemStopAdr; Adr += BYTES_PER_LINE) {
        AppendHex(Out, static_cast<uint32_t>(Adr), 6);
        Out += "    ";
        const int64_t Last = std::min<int64_t>(Adr + BYTES_PER_LINE - 1, Mem.MemStopAdr);
        for (int64_t A = Adr; A <= Last; ++A) {
            AppendHex(Out, static_cast<uint32_t>(Mem.ByteAt(static_cast<int32_t>(A))), 2);
            Out.push_back(' ');
        }
        Out += "\r\n";
    }
    return Out;
}

std::string SaveHexDump(const MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    if (Mem.MemStartAdr > Mem.MemStopAdr)
        return Msg(Language, "No data in memory buffer", "Keine Daten im Speicher vorhanden");
    return PutObjectFile(AktFileName, FormatHexDump(Mem), "Disk not ready",
                         Msg(Language, "Disk write error or disk full", "Schreibfehler oder Diskette voll"));
}

} // namespace vortan
