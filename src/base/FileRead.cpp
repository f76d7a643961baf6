#include "base/FileRead.h"

#include "base/FileIo.h"
#include "base/Utf8Path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vortan {
namespace {

// Touching a fresh buffer of many megabytes page by page costs more than parsing it; huge pages
// cut its page faults to a few dozen.
void AskForHugePages([[maybe_unused]] const char* Data, [[maybe_unused]] std::size_t Size) {
#ifdef __linux__
    constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{2} << 20;
    const auto Start = reinterpret_cast<std::uintptr_t>(Data);
    const std::uintptr_t Begin = (Start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t End = (Start + Size) & ~(HUGE_PAGE - 1);
    if (End > Begin) ::madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_HUGEPAGE);
#endif
}

} // namespace

ReadStatus ReadWholeFile(const std::string& Name, std::vector<char>& Out, std::size_t MaxBytes) {
    Out.clear();
    const std::filesystem::path Path = PathFromUtf8(Name);
    const FilePtr F = OpenFile(Path, "rb");
    if (!F) return ReadStatus::OpenFailed;
    // The size is only a hint for the buffer (a folder or a device has none), so the file is read
    // until its end, and one byte beyond MaxBytes shows that it is too large.
    std::error_code Ec;
    const std::uintmax_t Hint = std::filesystem::file_size(Path, Ec);
    if (!Ec && Hint > MaxBytes) return ReadStatus::TooLarge;
    const std::size_t Limit = MaxBytes + 1;
    try {
        // One byte more than the size, so the read that meets the end of the file is the first
        // one and the buffer never grows (growing would copy a large file once more).
        std::size_t Want = Ec ? 0 : static_cast<std::size_t>(Hint + 1);
        std::size_t Have = 0;
        Out.reserve(Want);
        AskForHugePages(Out.data(), Out.capacity());
        for (;;) {
            if (Want <= Have) Want = std::min(Have + (std::size_t{1} << 16), Limit);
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
    if (std::ferror(F.get())) return ReadStatus::ReadFailed;
    if (Out.size() > MaxBytes) {
        Out.clear();
        return ReadStatus::TooLarge;
    }
    return ReadStatus::Ok;
}

std::string FileTooLargeText(int32_t Language, std::size_t MaxBytes) {
    return Msg(Language, "File too large (at most ", "Datei zu groß (höchstens ") + std::to_string(MaxBytes) +
           Msg(Language, " bytes in this format)", " Bytes in diesem Format)");
}

std::string_view SkipBom(std::string_view Text) {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (Text.substr(0, BOM.size()) == BOM) Text.remove_prefix(BOM.size());
    return Text;
}

std::optional<std::string_view> LineReader::Next() {
    if (Rest.empty()) return std::nullopt;
    // The line ends at the first CR or LF; memchr keeps the search fast on long files.
    const char* Begin = Rest.data();
    const auto* Lf = static_cast<const char*>(std::memchr(Begin, '\n', Rest.size()));
    const std::size_t Limit = Lf ? static_cast<std::size_t>(Lf - Begin) : Rest.size();
    const auto* Cr = static_cast<const char*>(std::memchr(Begin, '\r', Limit));
    std::size_t End = Limit;
    std::size_t Skip = Lf ? 1 : 0;
    if (Cr) {
        End = static_cast<std::size_t>(Cr - Begin);
        Skip = (End + 1 < Rest.size() && Begin[End + 1] == '\n') ? 2 : 1;
    }
    const std::string_view Line = Rest.substr(0, std::min(End, MaxLine));
    Rest.remove_prefix(End + Skip);
    return Line;
}

} // namespace vortan
