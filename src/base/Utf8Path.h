#pragma once
// Paths and texts in UTF-8 on every platform. On Windows a std::filesystem::path made from a
// char string reads the ANSI code page; these go through UTF-16 instead.

#include <filesystem>
#include <string>
#include <string_view>

namespace vortan {

std::filesystem::path PathFromUtf8(std::string_view Utf8);
std::string PathToUtf8(const std::filesystem::path& Path);

#ifdef _WIN32
std::wstring Widen(std::string_view Utf8);
std::string Narrow(std::wstring_view Utf16);
#endif

} // namespace vortan
