#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Only windows (src/*/ui/), the application shell (src/app/) and the port backends may use Qt.
bool MayUseQt(const fs::path& Relative) {
    const std::string P = Relative.generic_string();
    return P.rfind("app/", 0) == 0 || P.rfind("port/backends/", 0) == 0 ||
           P.find("/ui/") != std::string::npos;
}

const std::regex QT_INCLUDE(R"(^\s*#\s*include\s*[<"](Q[A-Za-z]|Qt[A-Za-z]*/))");

TEST(CoreLayout, CoreSourcesIncludeNoQtHeader) {
    const fs::path Src = fs::path(VORTAN_SOURCE_DIR) / "src";
    std::vector<std::string> Offenders;
    int Checked = 0;
    for (const auto& Entry : fs::recursive_directory_iterator(Src)) {
        if (!Entry.is_regular_file()) continue;
        const std::string Ext = Entry.path().extension().string();
        if (Ext != ".h" && Ext != ".hpp" && Ext != ".cpp") continue;
        const fs::path Relative = fs::relative(Entry.path(), Src);
        if (MayUseQt(Relative)) continue;
        ++Checked;
        std::ifstream In(Entry.path());
        std::string Line;
        for (int N = 1; std::getline(In, Line); ++N) {
            if (std::regex_search(Line, QT_INCLUDE))
                Offenders.push_back(Relative.generic_string() + ":" + std::to_string(N));
        }
    }
    EXPECT_GT(Checked, 0);
    EXPECT_TRUE(Offenders.empty()) << ::testing::PrintToString(Offenders);
}

TEST(CoreLayout, TheQtPatternCatchesQT_INCLUDEsOnly) {
    EXPECT_TRUE(std::regex_search("#include <QWidget>", QT_INCLUDE));
    EXPECT_TRUE(std::regex_search("  #  include \"QtCore/qglobal.h\"", QT_INCLUDE));
    EXPECT_TRUE(std::regex_search("#include <QtSerialPort/QSerialPort>", QT_INCLUDE));
    EXPECT_FALSE(std::regex_search("#include <queue>", QT_INCLUDE));
    EXPECT_FALSE(std::regex_search("#include \"config/Catalogue.h\"", QT_INCLUDE));
}

} // namespace
