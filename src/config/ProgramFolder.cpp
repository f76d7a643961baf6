#include "config/ProgramFolder.h"

#include "base/FileIo.h"
#include "base/Utf8Path.h"
#include "config/SettingsFile.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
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

// Only a folder that says so is portable: a fresh copy without settings or marker uses the
// user's folder, so a program that may write everywhere (root) does not litter its own.
bool MarkedPortable(const std::filesystem::path& ExeDir) {
    std::error_code Ec;
    return std::filesystem::exists(ExeDir / SETTINGS_FILE_NAME, Ec) ||
           std::filesystem::exists(ExeDir / PORTABLE_MARKER, Ec);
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
    std::string Home = EnvUtf8("HOME");
    // A service started without HOME still has a home in the password database.
    if (const passwd* Pw = Home.empty() ? getpwuid(getuid()) : nullptr; Pw && Pw->pw_dir) Home = Pw->pw_dir;
    return {EnvUtf8("XDG_CONFIG_HOME"), Home, {}};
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
    const bool Portable = !Installed(ExeDir) && MarkedPortable(ExeDir);
    if (Portable && CanWriteIn(ExeDir)) return {ExeDir};
    const std::filesystem::path Dir = UserConfigDir(User);
    std::error_code Ec;
    if (!Dir.empty() && (std::filesystem::create_directories(Dir, Ec) || !Ec)) return {Dir};
    // Without a user folder an installed program still keeps out of its own.
    if (!Installed(ExeDir)) return {ExeDir};
    const std::filesystem::path Temp = std::filesystem::temp_directory_path(Ec) / "vortan";
    std::filesystem::create_directories(Temp, Ec);
    return {Temp};
}

} // namespace vortan
