// Where the program keeps its files: beside itself in a portable copy (settings or marker
// there), else the user's configuration folder. Run as an ordinary user (nobody when the tests
// run as root), since root may write into any folder, and as root where that is the point.
#include "config/ProgramFolder.h"

#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vortan {
namespace {

struct FolderCase {
    const char* Name;
    const char* ExeDir;        // below the test folder
    const char* XdgConfigHome; // below the test folder unless it starts with '='
    bool HasHome;
    const char* Expected; // below the test folder
    bool AsRoot = false;  // as the test runs (root on CI) instead of as an ordinary user
};

void PrintTo(const FolderCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// What F returns when run by an ordinary user.
std::string AsOrdinaryUser(const std::function<std::string()>& F) {
    if (geteuid() != 0) return F();
    int Pipe[2];
    if (pipe(Pipe) != 0) return "pipe failed";
    const pid_t Child = fork();
    if (Child == 0) {
        close(Pipe[0]);
        const passwd* Nobody = getpwnam("nobody");
        if (!Nobody || setgroups(0, nullptr) != 0 || setgid(Nobody->pw_gid) != 0 ||
            setuid(Nobody->pw_uid) != 0)
            _exit(2);
        const std::string R = F();
        _exit(write(Pipe[1], R.data(), R.size()) == static_cast<ssize_t>(R.size()) ? 0 : 3);
    }
    close(Pipe[1]);
    std::string R;
    char Buf[256];
    for (ssize_t N; (N = read(Pipe[0], Buf, sizeof Buf)) > 0;)
        R.append(Buf, static_cast<std::size_t>(N));
    close(Pipe[0]);
    int Status = 0;
    waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "the ordinary user's side failed";
    return R;
}

class ProgramFolderChoice : public TempDirTest, public ::testing::WithParamInterface<FolderCase> {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        namespace fs = std::filesystem;
        // bin/ and marked-ro/ are root's (read-only to the user); the others are open to the
        // user. installed/bin/ is writable and holds settings but is an installation.
        for (const char* D : {"bin", "marked-ro", "portable", "settings", "plain", "home", "tmp",
                              "installed/bin", "installed/share/applications"})
            fs::create_directories(Dir / D);
        std::ofstream(Dir / "installed/share/applications" / DESKTOP_ENTRY) << "[Desktop Entry]\n";
        std::ofstream(Dir / "portable" / PORTABLE_MARKER).flush();
        std::ofstream(Dir / "marked-ro" / PORTABLE_MARKER).flush();
        std::ofstream(Dir / "settings/DefaultW.dat") << "x";
        std::ofstream(Dir / "installed/bin/DefaultW.dat") << "x";
        fs::permissions(Dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        for (const char* D : {"portable", "settings", "plain", "home", "tmp", "installed/bin"})
            fs::permissions(Dir / D, fs::perms::all);
        // Where an installed program without a user folder goes.
        const char* Tmp = std::getenv("TMPDIR");
        OldTmp = Tmp ? std::optional<std::string>(Tmp) : std::nullopt;
        setenv("TMPDIR", (Dir / "tmp").c_str(), 1);
    }
    void TearDown() override {
        if (OldTmp)
            setenv("TMPDIR", OldTmp->c_str(), 1);
        else
            unsetenv("TMPDIR");
        TempDirTest::TearDown();
    }
    std::optional<std::string> OldTmp;
};

TEST_P(ProgramFolderChoice, PicksTheFolderAndCreatesTheUsersOne) {
    const FolderCase& C = GetParam();
    UserDirs User;
    if (C.XdgConfigHome)
        User.XdgConfigHome =
            C.XdgConfigHome[0] == '=' ? C.XdgConfigHome + 1 : (Dir / C.XdgConfigHome).string();
    if (C.HasHome) User.Home = (Dir / "home").string();
    const std::filesystem::path Exe = Dir / C.ExeDir;
    const auto Choose = [&] { return ChooseProgramFolder(Exe, User).Dir.string(); };
    const std::string Chosen = C.AsRoot ? Choose() : AsOrdinaryUser(Choose);
    EXPECT_EQ(std::filesystem::path(Chosen).lexically_normal(), (Dir / C.Expected).lexically_normal());
    EXPECT_TRUE(std::filesystem::is_directory(Chosen));
    // The choice itself leaves nothing beside a program that is not portable.
    if (std::string(C.ExeDir) != C.Expected) {
        EXPECT_FALSE(std::filesystem::exists(Exe / ".vortan-write-test"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFolderChoice,
    ::testing::Values(
        FolderCase{"PortableMarkerStays", "portable", nullptr, true, "portable"},
        FolderCase{"SettingsFileMakesItPortable", "settings", nullptr, true, "settings"},
        FolderCase{"UnmarkedWritableFolderGoesToDotConfig", "plain", nullptr, true, "home/.config/vortan"},
        FolderCase{"UnmarkedFolderAsRootGoesToDotConfig", "plain", nullptr, true, "home/.config/vortan",
                   true},
        FolderCase{"ReadOnlyMarkedFolderGoesToDotConfig", "marked-ro", nullptr, true, "home/.config/vortan"},
        FolderCase{"ReadOnlyFolderGoesToDotConfig", "bin", nullptr, true, "home/.config/vortan"},
        FolderCase{"XdgConfigHomeWins", "bin", "home/xdg", true, "home/xdg/vortan"},
        FolderCase{"RelativeXdgConfigHomeIsIgnored", "bin", "=relative", true, "home/.config/vortan"},
        FolderCase{"InstalledProgramUsesTheUsersFolder", "installed/bin", nullptr, true,
                   "home/.config/vortan"},
        FolderCase{"InstalledAsRootUsesTheUsersFolder", "installed/bin", nullptr, true, "home/.config/vortan",
                   true},
        FolderCase{"NoUserFolderLeavesTheProgramsFolder", "bin", nullptr, false, "bin"},
        FolderCase{"InstalledWithoutUserFolderUsesTheTemporaryFolder", "installed/bin", nullptr, false,
                   "tmp/vortan", true}),
    [](const auto& Info) { return Info.param.Name; });

} // namespace
} // namespace vortan
