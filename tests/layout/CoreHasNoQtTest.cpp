#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Only windows (src/*/ui/), what they share (src/ui/), the application shell (src/app/) and the
// port backends may use Qt.
bool MayUseQt(const std::string& P) {
    return P.rfind("app/", 0) == 0 || P.rfind("ui/", 0) == 0 || P.rfind("port/backends/", 0) == 0 ||
           P.find("/ui/") != std::string::npos;
}

bool IsSource(const fs::path& P) {
    const std::string Ext = P.extension().string();
    return Ext == ".h" || Ext == ".hpp" || Ext == ".cpp";
}

// "file:line" of every line under src/ that matches Pattern, in the files that Select picks.
template <typename F> std::vector<std::string> Lines(const std::regex& Pattern, F Select, int& Checked) {
    const fs::path Src = fs::path(VORTAN_SOURCE_DIR) / "src";
    std::vector<std::string> Found;
    for (const auto& Entry : fs::recursive_directory_iterator(Src)) {
        if (!Entry.is_regular_file() || !IsSource(Entry.path())) continue;
        const std::string Relative = fs::relative(Entry.path(), Src).generic_string();
        if (!Select(Relative)) continue;
        ++Checked;
        std::ifstream In(Entry.path());
        std::string Line;
        for (int N = 1; std::getline(In, Line); ++N)
            if (std::regex_search(Line, Pattern)) Found.push_back(Relative + ":" + std::to_string(N));
    }
    return Found;
}

const std::regex APP_INCLUDE(R"(^\s*#\s*include\s*"app/)");
// A feature's windows or commands: "<feature>/ui/...".
const std::regex FEATURE_UI_INCLUDE(R"(^\s*#\s*include\s*"[a-z]+/ui/)");

const std::regex QT_INCLUDE(R"(^\s*#\s*include\s*[<"](Q[A-Za-z]|Qt[A-Za-z]*/))");

TEST(CoreLayout, CoreSourcesIncludeNoQtHeader) {
    int Checked = 0;
    const auto Found = Lines(
        QT_INCLUDE, [](const std::string& P) { return !MayUseQt(P); }, Checked);
    EXPECT_GT(Checked, 0);
    EXPECT_TRUE(Found.empty()) << ::testing::PrintToString(Found);
}

// The windows sit below the application: they reach the main window only through the Shell.
TEST(CoreLayout, NoWindowIncludesTheApplication) {
    int Checked = 0;
    const auto Found = Lines(
        APP_INCLUDE, [](const std::string& P) { return P.find("/ui/") != std::string::npos; }, Checked);
    EXPECT_GT(Checked, 0);
    EXPECT_TRUE(Found.empty()) << ::testing::PrintToString(Found);
}

// Features install their own commands; src/app only creates the windows and calls the installs.
TEST(CoreLayout, OnlyTheCompositionRootKnowsTheFeatureWindows) {
    int Checked = 0;
    const auto Found = Lines(
        FEATURE_UI_INCLUDE,
        [](const std::string& P) { return P.rfind("app/", 0) == 0 && P != "app/AppWindows.cpp"; }, Checked);
    EXPECT_GT(Checked, 0);
    EXPECT_TRUE(Found.empty()) << ::testing::PrintToString(Found);
}

TEST(CoreLayout, TheIncludePatternsTellTheApplicationAndFeatureWindowsApart) {
    EXPECT_TRUE(std::regex_search("#include \"app/TFMain.h\"", APP_INCLUDE));
    EXPECT_FALSE(std::regex_search("#include \"ui/Shell.h\"", APP_INCLUDE));
    EXPECT_TRUE(std::regex_search("#include \"storage/ui/TFFlashSave.h\"", FEATURE_UI_INCLUDE));
    EXPECT_FALSE(std::regex_search("#include \"ui/Shell.h\"", FEATURE_UI_INCLUDE));
    EXPECT_FALSE(std::regex_search("#include \"storage/SlotList.h\"", FEATURE_UI_INCLUDE));
}

TEST(CoreLayout, TheQtPatternCatchesQT_INCLUDEsOnly) {
    EXPECT_TRUE(std::regex_search("#include <QWidget>", QT_INCLUDE));
    EXPECT_TRUE(std::regex_search("  #  include \"QtCore/qglobal.h\"", QT_INCLUDE));
    EXPECT_TRUE(std::regex_search("#include <QtSerialPort/QSerialPort>", QT_INCLUDE));
    EXPECT_FALSE(std::regex_search("#include <queue>", QT_INCLUDE));
    EXPECT_FALSE(std::regex_search("#include \"config/Catalogue.h\"", QT_INCLUDE));
}

} // namespace
