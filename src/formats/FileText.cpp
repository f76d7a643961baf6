#include "formats/FileText.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace vortan {

ReadStatus ReadWholeFile(const std::string& Name, std::vector<char>& Out) {
    Out.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> F(std::fopen(Name.c_str(), "rb"), &std::fclose);
    if (!F) return ReadStatus::OpenFailed;
    if (std::fseek(F.get(), 0, SEEK_END) != 0) return ReadStatus::ReadFailed;
    const long Size = std::ftell(F.get());
    if (Size < 0 || std::fseek(F.get(), 0, SEEK_SET) != 0) return ReadStatus::ReadFailed;
    Out.resize(static_cast<std::size_t>(Size));
    if (Size > 0 && std::fread(Out.data(), 1, Out.size(), F.get()) != Out.size()) return ReadStatus::ReadFailed;
    return ReadStatus::Ok;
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
    const std::string_view Line = Rest.substr(0, std::min(End, MAX_LINE));
    Rest.remove_prefix(End + Skip);
    return Line;
}

namespace {
constexpr std::size_t FLUSH_AT = 1 << 16;
} // namespace

bool TextFileWriter::Create(const std::string& Name) {
    File.reset(std::fopen(Name.c_str(), "wb"));
    Out.clear();
    Out.reserve(FLUSH_AT + 2 * MAX_LINE);
    return File != nullptr;
}

bool TextFileWriter::Flush() {
    const bool Ok = std::fwrite(Out.data(), 1, Out.size(), File.get()) == Out.size();
    Out.clear();
    return Ok;
}

bool TextFileWriter::EndLine() {
    Out += "\r\n";
    return Out.size() < FLUSH_AT || Flush();
}

bool TextFileWriter::Close() {
    const bool Written = Flush();
    return std::fclose(File.release()) == 0 && Written;
}

} // namespace vortan
