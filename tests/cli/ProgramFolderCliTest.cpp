// Where an installed or copied vortan-cli keeps its files when no --folder is given: a copy of
// the executable in a layout of the row's kind, run with a home of the test's own, against the
// simulator that writes its COM port into the folder the program should pick.
#include "CliSimFixture.h"

#include <algorithm>
#include <filesystem>

namespace vortan::test {
namespace {

struct Layout {
    const char* Name;
    const char* ExeDir; // where the copy of vortan-cli lies
    const char* Marker; // a file made beside it first (nullptr: none)
    bool Installed;     // a desktop entry in ../share/applications
    const char* Chosen; // the folder that must get the settings
};

void PrintTo(const Layout& L, std::ostream* Os) {
    *Os << L.Name;
}

class FolderLayout : public CliSim, public ::testing::WithParamInterface<Layout> {
  protected:
    // vortan-cli from the copy, with HOME in the test folder and no XDG_CONFIG_HOME.
    Run CliFrom(const std::string& Exe, std::vector<std::string> Args) const {
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Path("stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, Path("stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> Env = {"HOME=" + Path("home"), "PATH=/usr/bin:/bin"};
        for (char** E = environ; *E; ++E)
            if (std::string(*E).rfind("ASAN_OPTIONS=", 0) == 0) Env.emplace_back(*E);
        Args.insert(Args.begin(), Exe);
        std::vector<char*> Argv;
        std::vector<char*> Envp;
        for (auto& A : Args)
            Argv.push_back(A.data());
        for (auto& E : Env)
            Envp.push_back(E.data());
        Argv.push_back(nullptr);
        Envp.push_back(nullptr);
        pid_t Pid = -1;
        if (posix_spawn(&Pid, Exe.c_str(), &Actions, nullptr, Argv.data(), Envp.data()) != 0) Pid = -1;
        posix_spawn_file_actions_destroy(&Actions);
        return Finish(Pid);
    }
};

TEST_P(FolderLayout, SettingsGoWhereTheRuleSays) {
    namespace fs = std::filesystem;
    const Layout& L = GetParam();
    fs::create_directories(Dir / L.ExeDir);
    fs::create_directories(Dir / L.Chosen);
    if (L.Installed) {
        fs::create_directories(Dir / L.ExeDir / ".." / "share" / "applications");
        WriteBytes(std::string(L.ExeDir) + "/../share/applications/vortan.desktop", "[Desktop Entry]\n");
    }
    if (L.Marker) WriteBytes(std::string(L.ExeDir) + "/" + L.Marker, "");
    const fs::path Exe = Dir / L.ExeDir / "vortan-cli";
    fs::copy_file(VORTAN_CLI, Exe);
    const auto Beside = [&] {
        std::vector<std::string> Names;
        for (const auto& E : fs::directory_iterator(Dir / L.ExeDir))
            Names.push_back(E.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    };
    const auto Before = Beside();

    // The simulator's port map lies only in the folder the rule must choose.
    std::vector<std::string> SimArgs = {"--target",    "23",       "--com",       "1",
                                        "--no-delays", "--folder", Path(L.Chosen)};
    ASSERT_TRUE(Sim.Start(VORTAN_SIM_EXE, SimArgs));

    const Run R = CliFrom(Exe.string(), {"--json", "identify"});
    EXPECT_EQ(R.Status, 0) << R.Out << R.Err;
    EXPECT_TRUE(fs::exists(Dir / L.Chosen / "DefaultW.dat"));
    if (fs::path(L.ExeDir) != fs::path(L.Chosen)) {
        EXPECT_EQ(Beside(), Before) << "nothing new beside the executable";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FolderLayout,
    ::testing::Values(Layout{"InstalledUsesTheUsersFolder", "usr/bin", nullptr, true, "home/.config/vortan"},
                      // An installation whose folder holds settings from an older version.
                      Layout{"InstalledIgnoresSettingsBeside", "usr/bin", "DefaultW.dat", true,
                             "home/.config/vortan"},
                      Layout{"UnmarkedCopyUsesTheUsersFolder", "copy", nullptr, false, "home/.config/vortan"},
                      Layout{"PortableMarkerKeepsFilesBeside", "stick", "portable", false, "stick"}),
    [](const auto& I) { return std::string(I.param.Name); });

} // namespace
} // namespace vortan::test
