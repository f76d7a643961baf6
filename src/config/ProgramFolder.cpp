#include "config/ProgramFolder.h"

#include <unistd.h>

namespace vortan {

namespace {

std::filesystem::path UserConfigDir(const UserDirs& User) {
    // A relative XDG_CONFIG_HOME is to be ignored.
    if (!User.XdgConfigHome.empty() && std::filesystem::path(User.XdgConfigHome).is_absolute())
        return std::filesystem::path(User.XdgConfigHome) / "vortan";
    if (!User.Home.empty()) return std::filesystem::path(User.Home) / ".config" / "vortan";
    return {};
}

// Root may write everywhere, /usr/bin included: an installed program (its desktop entry in
// ../share/applications) never keeps its files beside itself.
bool Installed(const std::filesystem::path& ExeDir) {
    std::error_code Ec;
    return std::filesystem::exists(ExeDir / ".." / "share" / "applications" / DESKTOP_ENTRY, Ec);
}

} // namespace

ProgramFolder ChooseProgramFolder(const std::filesystem::path& ExeDir, const UserDirs& User) {
    if (::access(ExeDir.c_str(), W_OK) == 0 && !Installed(ExeDir)) return {ExeDir};
    const std::filesystem::path Dir = UserConfigDir(User);
    std::error_code Ec;
    if (Dir.empty() || (!std::filesystem::create_directories(Dir, Ec) && Ec)) return {ExeDir};
    return {Dir};
}

} // namespace vortan
