#pragma once
// The frame that the line-based readers share: read the whole file, clear the image, evaluate
// line by line, and clear again at the first bad line.

#include "formats/FileText.h"
#include "image/MemRout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vortan {

using ParseFn = std::string (*)(MemImage&, std::string_view, int32_t);

// For the readers whose open failure is "File not found or disk not ready" and whose read
// failure is "File read error". A file of more than MaxBytes is refused before it is read.
std::string LoadTextFile(MemImage& Mem, const std::string& AktFileName, int32_t Language, ParseFn Parse,
                         std::size_t MaxBytes);

// The most a text object file can need for a full image: every one of its 16 MiB in a record of
// its own, LineBytes characters long with the line end, and room for header and address lines.
constexpr std::size_t FullImageText(std::size_t LineBytes) {
    return (std::size_t{MAXRAMMEM} + 1) * LineBytes + (std::size_t{1} << 16);
}

// Whether Count bytes from Adr all lie in the image, 0..MAXRAMMEM.
constexpr bool InImage(uint64_t Adr, uint64_t Count) {
    return Adr + Count <= uint64_t{MAXRAMMEM} + 1;
}

// " in Line : " and the line number, for the messages that name the line.
std::string InLineText(int32_t Language, int64_t LineNr);

// The message for data outside the image, in the style of the format whose messages begin
// with Prefix, naming the line.
std::string OutOfImageText(int32_t Language, const char* Prefix, int64_t LineNr);

// Whether the line holds the record mark Mark and one of the characters Follows behind nothing
// but blanks, control characters or byte-order marks. Such a line is a record that a reader
// looking at the first character would skip, and a skipped address record would move every
// record after it.
inline constexpr std::string_view HEX_CHARS = "0123456789ABCDEFabcdef";
bool MarkBehindJunk(std::string_view Line, char Mark, std::string_view Follows = HEX_CHARS);

// The refusal of such a line, in the style of the format whose messages begin with Prefix.
std::string JunkBeforeMarkText(int32_t Language, const char* Prefix, char Mark, int64_t LineNr);

// WriteByte(Adr + I, Bytes[I]) for I = 0..Count-1, in one step; the bytes lie in the image.
inline void WriteBytes(MemImage& Mem, uint32_t Adr, const uint8_t* Bytes, uint32_t Count) {
    if (Count == 0) return;
    const auto First = static_cast<int32_t>(Adr);
    const auto Last = static_cast<int32_t>(Adr + Count - 1);
    Mem.MemStopAdr = std::max(Mem.MemStopAdr, Last);
    Mem.MemStartAdr = std::min(Mem.MemStartAdr, First);
    std::memcpy(Mem.Data() + First, Bytes, Count);
}

// EvalLine(Line, LineNr) returns an empty text or the message that ends the read; lines are
// counted from 1. A leading byte-order mark is no part of the first line; an ELF file or a UTF-16
// text is refused before any line.
template <class Eval>
std::string ParseEachLine(MemImage& Mem, std::string_view Text, int32_t Language, Eval&& EvalLine) {
    Mem.ClearMem();
    if (std::string Foreign = ForeignContentText(Text, true, Language); !Foreign.empty()) return Foreign;
    LineReader Lines(SkipBom(Text));
    int64_t LineNr = 0;
    while (const auto Line = Lines.Next()) {
        std::string Result = EvalLine(*Line, ++LineNr);
        if (!Result.empty()) {
            Mem.ClearMem();
            return Result;
        }
    }
    return {};
}

} // namespace vortan
