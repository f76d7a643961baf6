#pragma once
// Reading a file whole and splitting it into text lines, for every reader of the program's
// files: object files, settings, association, scene and port-map files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortan {

// English when Language is 2, German for any other value.
inline std::string Msg(int32_t Language, const char* English, const char* German) {
    return Language == 2 ? English : German;
}

enum class ReadStatus { Ok, OpenFailed, ReadFailed, TooLarge };

// Reads a whole file, in one read where its size is known. A file of more than MaxBytes is
// refused as TooLarge, where its size is known before anything is read.
ReadStatus ReadWholeFile(const std::string& Name, std::vector<char>& Out,
                         std::size_t MaxBytes = static_cast<std::size_t>(-1) / 2);

// The message for a file refused as TooLarge.
std::string FileTooLargeText(int32_t Language, std::size_t MaxBytes);

// The text without a leading UTF-8 byte-order mark.
std::string_view SkipBom(std::string_view Text);

// Splits a buffer into text lines (ended by LF, CR LF or CR); a line longer than MaxLine keeps
// its first MaxLine characters, the rest of it is skipped.
class LineReader {
  public:
    explicit LineReader(std::string_view Text, std::size_t MaxLine = std::string_view::npos)
        : Rest(Text), MaxLine(MaxLine) {}
    std::optional<std::string_view> Next();

  private:
    std::string_view Rest;
    std::size_t MaxLine;
};

} // namespace vortan
