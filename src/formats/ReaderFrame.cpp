#include "formats/ReaderFrame.h"

#include <vector>

namespace vortan {

std::string LoadTextFile(MemImage& Mem, const std::string& AktFileName, int32_t Language, ParseFn Parse) {
    std::vector<char> Text;
    const ReadStatus Status = ReadWholeFile(AktFileName, Text);
    if (Status == ReadStatus::OpenFailed)
        return Msg(Language, "File not found or disk not ready", "Datei nicht gefunden oder Diskette defekt");
    if (Status == ReadStatus::ReadFailed) {
        Mem.ClearMem();
        return "File read error";
    }
    return Parse(Mem, {Text.data(), Text.size()}, Language);
}

} // namespace vortan
