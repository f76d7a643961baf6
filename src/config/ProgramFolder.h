#pragma once
// The folder that holds the program's settings, history, log, association, scene and COM port
// files: beside the program, or the user's configuration folder when the program is installed.

#include <filesystem>
#include <string>

namespace vortan {

struct ProgramFolder {
    std::filesystem::path Dir;

    std::filesystem::path File(const std::string& Name) const { return Dir / Name; }
};

// Where the user's own folder comes from; empty values are unset.
struct UserDirs {
    std::string XdgConfigHome;
    std::string Home;
};

// The desktop entry that an installation puts beside bin/, in share/applications.
inline constexpr const char* DESKTOP_ENTRY = "vortan.desktop";

// The executable's folder while the user may write there (the portable layout) and the program
// is not installed; otherwise $XDG_CONFIG_HOME/vortan (by default ~/.config/vortan), created when
// missing. A user folder that cannot be made leaves the executable's folder.
ProgramFolder ChooseProgramFolder(const std::filesystem::path& ExeDir, const UserDirs& User);

} // namespace vortan
