#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Only windows (src/*/ui/), the application shell (src/app/) and the port backends may use Qt.
bool MayUseQt(const fs::path& Relative) {
    const std::string P = Relative.generic_string();
    return P.rfind("app/", 0) == 0 || P.rfind("port/backends/", 0) == 0 ||
           P.find("/ui/") != std::string::npos;
}

// The name between <> or "" of an #include line (blanks allowed around '#'), else empty.
std::string_view IncludedName(std::string_view Line) {
    auto SkipBlanks = [&Line] {
        while (!Line.empty() && std::isspace(static_cast<unsigned char>(Line.front())))
            Line.remove_prefix(1);
    };
    SkipBlanks();
    if (Line.empty() || Line.front() != '#') return {};
    Line.remove_prefix(1);
    SkipBlanks();
    constexpr std::string_view Include = "include";
    if (Line.substr(0, Include.size()) != Include) return {};
    Line.remove_prefix(Include.size());
    SkipBlanks();
    if (Line.empty() || (Line.front() != '<' && Line.front() != '"')) return {};
    const char Close = Line.front() == '<' ? '>' : '"';
    Line.remove_prefix(1);
    const auto End = Line.find(Close);
    return End == std::string_view::npos ? std::string_view{} : Line.substr(0, End);
}

// Qt's headers: QWidget, QtGlobal, QtCore/qglobal.h, QtSerialPort/QSerialPort ...
bool IsQtHeader(std::string_view Name) {
    auto UpperAt = [Name](std::size_t I) {
        return I < Name.size() && std::isupper(static_cast<unsigned char>(Name[I]));
    };
    return Name.substr(0, 1) == "Q" && (UpperAt(1) || (Name.substr(0, 2) == "Qt" && UpperAt(2)));
}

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
            if (IsQtHeader(IncludedName(Line)))
                Offenders.push_back(Relative.generic_string() + ":" + std::to_string(N));
        }
    }
    EXPECT_GT(Checked, 0);
    EXPECT_TRUE(Offenders.empty()) << ::testing::PrintToString(Offenders);
}

TEST(CoreLayout, TheQtCheckCatchesQtIncludesOnly) {
    auto Qt = [](std::string_view Line) { return IsQtHeader(IncludedName(Line)); };
    EXPECT_TRUE(Qt("#include <QWidget>"));
    EXPECT_TRUE(Qt("  #  include \"QtCore/qglobal.h\""));
    EXPECT_TRUE(Qt("#include <QtSerialPort/QSerialPort>"));
    EXPECT_FALSE(Qt("#include <queue>"));
    EXPECT_FALSE(Qt("#include \"config/Catalogue.h\""));
    EXPECT_FALSE(Qt("// #include <QWidget>"));
    EXPECT_TRUE(Qt("#include <QtGlobal>"));
    EXPECT_FALSE(Qt("#include <Quaternion.h>"));
}

} // namespace
