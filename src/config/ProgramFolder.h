#pragma once
// The folder that holds the program's settings, history, log, association, scene and COM port
// files: beside the program in a portable copy, the user's configuration folder otherwise.

#include <filesystem>
#include <string>

namespace vortan {

struct ProgramFolder {
    std::filesystem::path Dir;

    std::filesystem::path File(const std::string& Name) const { return Dir / Name; }
};

// Where the user's own folder comes from (UTF-8); empty values are unset.
struct UserDirs {
    std::string XdgConfigHome;
    std::string Home;
    std::string AppData; // Windows
};

// The user's folders from the environment.
UserDirs UserDirsFromEnvironment();

// What an installation leaves and a portable copy lacks: the desktop entry in
// ../share/applications on POSIX, the uninstaller beside the program on Windows.
inline constexpr const char* DESKTOP_ENTRY = "vortan.desktop";
inline constexpr const char* UNINSTALLER = "Uninstall.exe";
// An empty file of this name beside the program makes a copy portable before it has settings.
inline constexpr const char* PORTABLE_MARKER = "portable";

// The folder of the running program file; the working folder when the system does not say.
std::filesystem::path ExecutableDir();

// The executable's folder when it is portable: not installed, holding the settings file or the
// portable marker, and writable. Otherwise the user's folder, created when missing:
// %APPDATA%\vortan on Windows, $XDG_CONFIG_HOME/vortan (by default ~/.config/vortan) elsewhere.
// Without a user folder the executable's folder, or for an installed program the temporary
// folder's vortan (an installed program run as root never writes beside itself).
ProgramFolder ChooseProgramFolder(const std::filesystem::path& ExeDir, const UserDirs& User);

} // namespace vortan
