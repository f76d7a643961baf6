#include "formats/FileText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

namespace vortan {

ReadStatus ReadWholeFile(const std::string& Name, std::vector<char>& Out, std::size_t MaxBytes) {
    Out.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> F(std::fopen(Name.c_str(), "rb"), &std::fclose);
    if (!F) return ReadStatus::OpenFailed;
    // The size is only a hint for the buffer (a folder or a device has none), so the file is read
    // until its end and never kept beyond MaxBytes.
    std::error_code Ec;
    const std::uintmax_t Hint = std::filesystem::file_size(Name, Ec);
    try {
        std::size_t Want = Ec ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(Hint, MaxBytes));
        std::size_t Have = 0;
        for (;;) {
            if (Want <= Have) Want = std::min(Have + (std::size_t{1} << 16), MaxBytes);
            if (Want <= Have) break;
            Out.resize(Want);
            Have += std::fread(Out.data() + Have, 1, Want - Have, F.get());
            if (Have < Want) break;
        }
        Out.resize(Have);
    } catch (const std::bad_alloc&) {
        Out.clear();
        return ReadStatus::ReadFailed;
    }
    return std::ferror(F.get()) ? ReadStatus::ReadFailed : ReadStatus::Ok;
}

std::optional<std::string_view> LineReader::Next() {
    if (Rest.empty()) return std::nullopt;
    const std::size_t End = Rest.find_first_of("\r\n");
    std::string_view Line = Rest.substr(0, End);
    if (End == std::string_view::npos) {
        Rest = {};
    } else {
        const std::size_t Skip =
            (Rest[End] == '\r' && End + 1 < Rest.size() && Rest[End + 1] == '\n') ? 2 : 1;
        Rest.remove_prefix(End + Skip);
    }
    return Line.substr(0, MAX_LINE);
}

} // namespace vortan
