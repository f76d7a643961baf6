/*
 * Converts between UTF-8 text and native paths. On Windows the path functions wrap Widen and
 * Narrow; elsewhere the bytes pass through unchanged.
 */
#include "base/Utf8Path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vortan {

#ifdef _WIN32

std::wstring Widen(std::string_view Utf8) {
    // A length of zero is an error for the system call, so empty text is answered first.
    if (Utf8.empty()) return {};
    // Without a buffer the call only returns the length needed, and the second call fills a string
    // of that size. The two bytes C3 A9, for one, give N = 1.
    const int N = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, 0);
    std::wstring W(static_cast<std::size_t>(N), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), W.data(), N);
    return W;
}

std::string Narrow(std::wstring_view Utf16) {
    if (Utf16.empty()) return {};
    const int N = WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), static_cast<int>(Utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string S(static_cast<std::size_t>(N), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), static_cast<int>(Utf16.size()), S.data(), N, nullptr,
                        nullptr);
    return S;
}

std::filesystem::path PathFromUtf8(std::string_view Utf8) {
    return std::filesystem::path(Widen(Utf8));
}

std::string PathToUtf8(const std::filesystem::path& Path) {
    return Narrow(Path.native());
}

#else

std::filesystem::path PathFromUtf8(std::string_view Utf8) {
    return std::filesystem::path(Utf8);
}

std::string PathToUtf8(const std::filesystem::path& Path) {
    return Path.native();
}

#endif

} // namespace vortan
