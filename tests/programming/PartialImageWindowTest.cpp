// The programming window asks before it writes only the beginning of an image larger than the
// part's flash: No leaves the target untouched, Yes programs the flash the part has.
#include "SimWindowsFixture.h"
#include "config/Catalogue.h"

namespace vortan::test {
namespace {

struct PartialCase {
    const char* Name;
    bool Answer;
    bool Programmed;
};

void PrintTo(const PartialCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class PartialImage : public SimWindows, public ::testing::WithParamInterface<PartialCase> {};

TEST_P(PartialImage, IsProgrammedOnlyWhenTheUserSaysSo) {
    Start({"--target", "50"});
    LoadImage(ATINY13, 1500);
    Dlg.Answers.push_back(GetParam().Answer);
    Program([](TProgAvr& W) { W.ChSetLock->setChecked(false); });
    ASSERT_FALSE(Dlg.Log.empty());
    EXPECT_EQ(Dlg.Log[0].What, ScriptedDialogs::Kind::Question);
    EXPECT_TRUE(Dlg.Log[0].Text.contains(QStringLiteral("476 Bytes hinter dem Flash-Ende")))
        << Dlg.Log[0].Text.toStdString();
    const std::string Flash = TargetFlash();
    if (GetParam().Programmed) {
        EXPECT_EQ(Flash.substr(0, 1024), Image.substr(0, 1024));
    } else {
        EXPECT_EQ(Flash.find_first_not_of('\xFF'), std::string::npos);
        EXPECT_EQ(Dlg.Log.size(), 1U) << "nothing else shown after No";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, PartialImage,
                         ::testing::Values(PartialCase{"NoLeavesTheTargetBlank", false, false},
                                           PartialCase{"YesProgramsTheFlashThePartHas", true, true}),
                         [](const auto& I) { return std::string(I.param.Name); });

} // namespace
} // namespace vortan::test
