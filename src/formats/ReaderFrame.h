#pragma once
// The frame that the line-based readers share: read the whole file, clear the image, evaluate
// line by line, and clear again at the first bad line.

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/FileText.h"
#include "image/MemRout.h"

namespace vortan {

using ParseFn = std::string (*)(MemImage&, std::string_view, int32_t);

// For the readers whose open failure is "File not found or disk not ready" and whose read
// failure is "File read error".
std::string LoadTextFile(MemImage& Mem, const std::string& AktFileName, int32_t Language, ParseFn Parse);

// EvalLine(Line) returns an empty text or the message that ends the read.
template <class Eval>
std::string ParseEachLine(MemImage& Mem, std::string_view Text, Eval&& EvalLine) {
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
