#pragma once
// Writing a whole file so that a failure or a crash midway never leaves half of it: the content
// goes to a new file beside it, is flushed to the disk and then renamed over the old one.

#include <filesystem>
#include <functional>
#include <string_view>

namespace vortan {

enum class ReplaceStatus {
    Ok,
    CreateFailed, // no file could be made beside the target, or the target may not be written
    WriteFailed,  // writing, flushing or renaming failed
};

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
