// Where the program keeps its files: beside itself in the portable layout, else the user's
// configuration folder. Run as an ordinary user (nobody when the tests run as root), since root
// may write into any folder.
#include "config/ProgramFolder.h"

#include "TempDir.h"

#include <functional>
#include <grp.h>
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
        // bin/ is root's (read-only to the user), portable/ and home/ are open to the user,
        // installed/bin/ is writable but an installation.
        for (const char* D : {"bin", "portable", "home", "installed/bin", "installed/share/applications"})
            fs::create_directories(Dir / D);
        std::ofstream(Dir / "installed/share/applications" / DESKTOP_ENTRY) << "[Desktop Entry]\n";
        fs::permissions(Dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        for (const char* D : {"portable", "home", "installed/bin"})
            fs::permissions(Dir / D, fs::perms::all);
    }
};

TEST_P(ProgramFolderChoice, PicksTheFolderAndCreatesTheUsersOne) {
    const FolderCase& C = GetParam();
    UserDirs User;
    if (C.XdgConfigHome)
        User.XdgConfigHome =
            C.XdgConfigHome[0] == '=' ? C.XdgConfigHome + 1 : (Dir / C.XdgConfigHome).string();
    if (C.HasHome) User.Home = (Dir / "home").string();
    const std::filesystem::path Exe = Dir / C.ExeDir;
    const std::string Chosen = AsOrdinaryUser([&] { return ChooseProgramFolder(Exe, User).Dir.string(); });
    EXPECT_EQ(std::filesystem::path(Chosen).lexically_normal(), (Dir / C.Expected).lexically_normal());
    EXPECT_TRUE(std::filesystem::is_directory(Chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFolderChoice,
    ::testing::Values(
        FolderCase{"PortableFolderStays", "portable", nullptr, true, "portable"},
        FolderCase{"ReadOnlyFolderGoesToDotConfig", "bin", nullptr, true, "home/.config/vortan"},
        FolderCase{"XdgConfigHomeWins", "bin", "home/xdg", true, "home/xdg/vortan"},
        FolderCase{"RelativeXdgConfigHomeIsIgnored", "bin", "=relative", true, "home/.config/vortan"},
        FolderCase{"InstalledProgramUsesTheUsersFolder", "installed/bin", nullptr, true,
                   "home/.config/vortan"},
        FolderCase{"NoUserFolderLeavesTheProgramsFolder", "bin", nullptr, false, "bin"}),
    [](const auto& Info) { return Info.param.Name; });

} // namespace
} // namespace vortan
