#pragma once
// Writing a whole file so that a failure or a crash midway never leaves half of it: the content
// goes to a file beside it, is flushed to the disk and then renamed over the old one.

#include <filesystem>
#include <string_view>

namespace vortan {

// False when the content could not be written or put in place; the old file is then untouched.
bool ReplaceFile(const std::filesystem::path& Path, std::string_view Content);

} // namespace vortan
