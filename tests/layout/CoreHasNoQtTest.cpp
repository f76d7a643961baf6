#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Only windows (src/*/ui/), what they share (src/ui/), the application shell (src/app/) and the
// port backends may use Qt.
bool MayUseQt(const std::string& P) {
    return P.rfind("app/", 0) == 0 || P.rfind("ui/", 0) == 0 || P.rfind("port/backends/", 0) == 0 ||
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

bool IsSource(const fs::path& P) {
    const std::string Ext = P.extension().string();
    return Ext == ".h" || Ext == ".hpp" || Ext == ".cpp";
}

// "file:line" of every include under src/ that Bad(file, name) picks, in the files that Select picks.
template <typename B, typename F> std::vector<std::string> Includes(B Bad, F Select, int& Checked) {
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
            if (Bad(Relative, IncludedName(Line))) Found.push_back(Relative + ":" + std::to_string(N));
    }
    return Found;
}

bool IsAppHeader(std::string_view Name) {
    return Name.substr(0, 4) == "app/";
}

// A feature's windows or commands: "<feature>/ui/...".
bool IsFeatureWindowHeader(std::string_view Name) {
    const auto Slash = Name.find('/');
    return Slash != std::string_view::npos && Slash > 0 && Name.substr(Slash, 4) == "/ui/";
}

TEST(CoreLayout, CoreSourcesIncludeNoQtHeader) {
    int Checked = 0;
    const auto Found = Includes([](const std::string&, std::string_view Name) { return IsQtHeader(Name); },
                                [](const std::string& P) { return !MayUseQt(P); }, Checked);
    EXPECT_GT(Checked, 0);
    EXPECT_TRUE(Found.empty()) << ::testing::PrintToString(Found);
}

// The windows sit below the application: they reach the main window only through the Shell.
TEST(CoreLayout, NoWindowIncludesTheApplication) {
    int Checked = 0;
    const auto Found =
        Includes([](const std::string&, std::string_view Name) { return IsAppHeader(Name); },
                 [](const std::string& P) { return P.find("/ui/") != std::string::npos; }, Checked);
    EXPECT_GT(Checked, 0);
    EXPECT_TRUE(Found.empty()) << ::testing::PrintToString(Found);
}

// Features install their own commands; src/app only creates the windows and calls the installs.
TEST(CoreLayout, OnlyTheCompositionRootKnowsTheFeatureWindows) {
    int Checked = 0;
    const auto Found = Includes(
        [](const std::string&, std::string_view Name) { return IsFeatureWindowHeader(Name); },
        [](const std::string& P) { return P.rfind("app/", 0) == 0 && P != "app/AppWindows.cpp"; }, Checked);
    EXPECT_GT(Checked, 0);
    EXPECT_TRUE(Found.empty()) << ::testing::PrintToString(Found);
}

// The rooms of src/ floor by floor, lowest first. A file includes its own room and rooms of
// lower floors only, so every arrow points down and no two rooms of one floor know each other.
const std::vector<std::vector<std::string_view>> FLOORS = {
    {"base"},
    {"image", "config"},
    {"formats", "port"},
    {"protocol", "port/backends"},
    {"programming", "storage", "viewer", "dmx", "update", "patcher", "help"},
    {"session"},
    {"cli", "ui"},
    {"programming/ui", "storage/ui", "viewer/ui", "dmx/ui", "update/ui", "patcher/ui", "help/ui"},
    {"app"},
};

// The room of a path below src/: its folder, with a ui/ or backends/ subfolder as a room of its own.
std::string_view Room(std::string_view Path) {
    const auto First = Path.find('/');
    if (First == std::string_view::npos) return {};
    const auto Second = Path.find('/', First + 1);
    if (Second != std::string_view::npos) {
        const std::string_view Sub = Path.substr(First + 1, Second - First - 1);
        if (Sub == "ui" || Sub == "backends") return Path.substr(0, Second);
    }
    return Path.substr(0, First);
}

// The floor of a room, -1 for a room on no floor.
int Floor(std::string_view R) {
    for (std::size_t F = 0; F < FLOORS.size(); ++F)
        for (std::string_view Known : FLOORS[F])
            if (Known == R) return static_cast<int>(F);
    return -1;
}

// An include that leaves the file's room for a room on the same floor or above. A file in a room
// that no floor holds counts too, so a new folder gets its floor; a header outside the program's
// rooms (<sys/stat.h>, <gtest/gtest.h>) does not.
bool RunsUpOrAcross(const std::string& File, std::string_view Name) {
    const std::string_view From = Room(File), To = Room(Name);
    if (Floor(From) < 0) return true;
    if (From == To || Floor(To) < 0) return false;
    return Floor(To) >= Floor(From);
}

TEST(CoreLayout, EveryIncludePointsToALowerFloor) {
    int Checked = 0;
    const auto Found = Includes(
        RunsUpOrAcross, [](const std::string&) { return true; }, Checked);
    EXPECT_GT(Checked, 0);
    EXPECT_TRUE(Found.empty()) << ::testing::PrintToString(Found);
}

TEST(CoreLayout, TheFloorCheckTellsDownFromUpAndAcross) {
    EXPECT_FALSE(RunsUpOrAcross("formats/IntelHexReader.cpp", "base/FileRead.h"));
    EXPECT_FALSE(RunsUpOrAcross("storage/ui/TFFlashSave.cpp", "storage/FlSave.h"));
    EXPECT_FALSE(RunsUpOrAcross("port/backends/PortStack.h", "port/ComRt.h"));
    EXPECT_TRUE(RunsUpOrAcross("port/ComRt.cpp", "protocol/Progrout.h"));
    EXPECT_TRUE(RunsUpOrAcross("storage/SlotList.cpp", "dmx/UFaderPult.h"));
    EXPECT_TRUE(RunsUpOrAcross("newroom/Thing.cpp", "base/CodePage.h"));
    EXPECT_TRUE(RunsUpOrAcross("config/PersistFiles.cpp", "formats/RWFiles.h"));
    EXPECT_FALSE(RunsUpOrAcross("formats/FileText.cpp", "sys/mman.h"));
}

TEST(CoreLayout, TheIncludeChecksTellTheApplicationAndFeatureWindowsApart) {
    EXPECT_TRUE(IsAppHeader(IncludedName("#include \"app/TFMain.h\"")));
    EXPECT_FALSE(IsAppHeader(IncludedName("#include \"ui/Shell.h\"")));
    EXPECT_TRUE(IsFeatureWindowHeader(IncludedName("#include \"storage/ui/TFFlashSave.h\"")));
    EXPECT_FALSE(IsFeatureWindowHeader(IncludedName("#include \"ui/Shell.h\"")));
    EXPECT_FALSE(IsFeatureWindowHeader(IncludedName("#include \"storage/SlotList.h\"")));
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
