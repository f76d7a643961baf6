#include "formats/ReaderFrame.h"

#include <vector>

namespace vortan {

std::string LoadTextFile(MemImage& Mem, const std::string& AktFileName, int32_t Language, ParseFn Parse,
                         std::size_t MaxBytes) {
    std::vector<char> Text;
    switch (ReadWholeFile(AktFileName, Text, MaxBytes)) {
    case ReadStatus::OpenFailed:
        return Msg(Language, "File not found or disk not ready", "Datei nicht gefunden oder Diskette defekt");
    case ReadStatus::ReadFailed:
        Mem.ClearMem();
        return "File read error";
    case ReadStatus::TooLarge:
        Mem.ClearMem();
        return FileTooLargeText(Language, MaxBytes);
    case ReadStatus::Ok:
        break;
    }
    return Parse(Mem, {Text.data(), Text.size()}, Language);
}

bool MarkBehindJunk(std::string_view Line, char Mark, std::string_view Follows) {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    std::size_t I = 0;
    for (;;) {
        if (Line.substr(I, BOM.size()) == BOM)
            I += BOM.size();
        else if (I < Line.size() && (static_cast<unsigned char>(Line[I]) <= 0x20 || Line[I] == 0x7F))
            ++I;
        else
            break;
    }
    return I > 0 && I + 1 < Line.size() && Line[I] == Mark &&
           Follows.find(Line[I + 1]) != std::string_view::npos;
}

std::string JunkBeforeMarkText(int32_t Language, const char* Prefix, char Mark, int64_t LineNr) {
    return std::string(Prefix) +
           Msg(Language, " characters before the record mark '", " Zeichen vor dem Record-Zeichen '") + Mark +
           "'" + InLineText(Language, LineNr);
}

std::string InLineText(int32_t Language, int64_t LineNr) {
    return Msg(Language, " in Line : ", " in Zeile : ") + std::to_string(LineNr);
}

std::string OutOfImageText(int32_t Language, const char* Prefix, int64_t LineNr) {
    return std::string(Prefix) +
           Msg(Language, " address too big (max FFFFFF)", " Adresse zu groß (max FFFFFF)") +
           InLineText(Language, LineNr);
}

} // namespace vortan
