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
// failure is "File read error".
std::string LoadTextFile(MemImage& Mem, const std::string& AktFileName, int32_t Language, ParseFn Parse);

// Same effect as WriteByte(Adr + I, Bytes[I]) for I = 0..Count-1 in 32-bit address arithmetic,
// in one step for the usual run that does not wrap.
inline void WriteBytes(MemImage& Mem, uint32_t Adr, const uint8_t* Bytes, uint32_t Count) {
    if (Count == 0) return;
    const auto First = static_cast<int32_t>(Adr);
    const auto Last = static_cast<int32_t>(Adr + Count - 1);
    if (Last < First) {
        for (uint32_t I = 0; I < Count; ++I)
            Mem.WriteByte(static_cast<int32_t>(Adr + I), Bytes[I]);
        return;
    }
    Mem.MemStopAdr = std::max(Mem.MemStopAdr, Last);
    Mem.MemStartAdr = std::min(Mem.MemStartAdr, First);
    const int64_t From = std::max<int64_t>(First, 0);
    const int64_t To = std::min<int64_t>(Last, MAXRAMMEM);
    if (From <= To)
        std::memcpy(Mem.Data() + From, Bytes + (From - First), static_cast<std::size_t>(To - From + 1));
}

// EvalLine(Line) returns an empty text or the message that ends the read.
template <class Eval> std::string ParseEachLine(MemImage& Mem, std::string_view Text, Eval&& EvalLine) {
    Mem.ClearMem();
    LineReader Lines(Text);
    while (const auto Line = Lines.Next()) {
        std::string Result = EvalLine(*Line);
        if (!Result.empty()) {
            Mem.ClearMem();
            return Result;
        }
    }
    return {};
}

} // namespace vortan
