#include "config/ProgramFolder.h"

#include "base/FileIo.h"
#include "base/Utf8Path.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vortan {

namespace {

std::filesystem::path UserConfigDir(const UserDirs& User) {
#ifdef _WIN32
    if (!User.AppData.empty()) return PathFromUtf8(User.AppData) / "vortan";
    return {};
#else
    // A relative XDG_CONFIG_HOME is to be ignored.
    if (!User.XdgConfigHome.empty() && std::filesystem::path(User.XdgConfigHome).is_absolute())
        return std::filesystem::path(User.XdgConfigHome) / "vortan";
    if (!User.Home.empty()) return std::filesystem::path(User.Home) / ".config" / "vortan";
    return {};
#endif
}

// Root (or an administrator) may write everywhere, the system's program folders included: an
// installed program never keeps its files beside itself.
bool Installed(const std::filesystem::path& ExeDir) {
    std::error_code Ec;
#ifdef _WIN32
    return std::filesystem::exists(ExeDir / UNINSTALLER, Ec);
#else
    return std::filesystem::exists(ExeDir / ".." / "share" / "applications" / DESKTOP_ENTRY, Ec);
#endif
}

// A file made and removed again: permission bits and access checks do not tell on every
// system (Windows reports a read-only folder as writable).
bool CanWriteIn(const std::filesystem::path& Dir) {
    const std::filesystem::path Probe = Dir / ".vortan-write-test";
    if (ReplaceFileContent(Probe, std::string_view()) != ReplaceStatus::Ok) return false;
    std::error_code Ec;
    std::filesystem::remove(Probe, Ec);
    return true;
}

#ifdef _WIN32
std::string EnvUtf8(const wchar_t* Name) {
    const wchar_t* V = _wgetenv(Name);
    return V ? Narrow(V) : std::string();
}
#else
std::string EnvUtf8(const char* Name) {
    const char* V = std::getenv(Name);
    return V ? V : "";
}
#endif

} // namespace

UserDirs UserDirsFromEnvironment() {
#ifdef _WIN32
    return {{}, {}, EnvUtf8(L"APPDATA")};
#else
    return {EnvUtf8("XDG_CONFIG_HOME"), EnvUtf8("HOME"), {}};
#endif
}

std::filesystem::path ExecutableDir() {
#ifdef _WIN32
    std::wstring Buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD N = GetModuleFileNameW(nullptr, Buf.data(), static_cast<DWORD>(Buf.size()));
        if (N == 0) return std::filesystem::current_path();
        if (N < Buf.size()) return std::filesystem::path(Buf.substr(0, N)).parent_path();
        Buf.resize(Buf.size() * 2);
    }
#else
    std::error_code Ec;
    const std::filesystem::path Exe = std::filesystem::read_symlink("/proc/self/exe", Ec);
    return Ec ? std::filesystem::current_path() : Exe.parent_path();
#endif
}

ProgramFolder ChooseProgramFolder(const std::filesystem::path& ExeDir, const UserDirs& User) {
    if (!Installed(ExeDir) && CanWriteIn(ExeDir)) return {ExeDir};
    const std::filesystem::path Dir = UserConfigDir(User);
    std::error_code Ec;
    if (Dir.empty() || (!std::filesystem::create_directories(Dir, Ec) && Ec)) return {ExeDir};
    return {Dir};
}

} // namespace vortan
