#pragma once
// The one way in and out of files, with UTF-8 paths on every platform: a path goes to the system
// as UTF-16 on Windows, never through the ANSI code page. Writing a whole file never leaves half
// of it: the content goes to a new file beside the target, created exclusively, is flushed to the
// disk and then put in place of the old one.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vortan {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// fopen's modes ("rb", "r+b", "ab", ...); null when the file cannot be opened so.
FilePtr OpenFile(const std::filesystem::path& Path, const char* Mode);

// The whole file; nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& Path);

enum class ReplaceStatus {
    Ok,
    CreateFailed, // no file could be made beside the target, or the target may not be written
    WriteFailed,  // writing, flushing or putting in place failed
    InUse,        // another program holds the target open
};

// Appends Bytes to the end of the file Path, created when missing, as one piece: the file's lock
// is held meanwhile, and a write that fails part-way (a full disk) is cut off again, so the file
// only ever holds whole pieces. False when the piece could not be written.
bool AppendWhole(const std::filesystem::path& Path, std::string_view Bytes);

// Content handed over in pieces, so that a large file never has to be held whole: Produce calls
// Put for each piece in order and returns false as soon as a Put returns false.
using PutChunk = std::function<bool(std::string_view)>;
using ContentProducer = std::function<bool(const PutChunk& Put)>;

// On any failure the old file is untouched and nothing is left beside it. An existing target
// keeps its permissions; one that this process may not write, or that is no regular file, is
// refused. Through a symbolic link the file it points to is replaced.
ReplaceStatus ReplaceFileContent(const std::filesystem::path& Path, const ContentProducer& Produce);
ReplaceStatus ReplaceFileContent(const std::filesystem::path& Path, std::string_view Content);

// False when the content could not be written or put in place.
inline bool ReplaceFile(const std::filesystem::path& Path, std::string_view Content) {
    return ReplaceFileContent(Path, Content) == ReplaceStatus::Ok;
}

} // namespace vortan
