// Programming, verify and read-back through the real windows and menus against vortan-sim.
#include "SimWindowsFixture.h"
#include "WriteLimit.h"
#include "config/Catalogue.h"

#include <QProgressBar>

namespace vortan::test {
namespace {

struct PartCase {
    const char* Name;
    int32_t Proz;
    int32_t ImageBytes;
    const char* Fuses; // the dump after a run without lock bits
    const char* Finished;
};

class ProgramPart : public SimWindows, public ::testing::WithParamInterface<PartCase> {};

TEST_P(ProgramPart, FlashHoldsTheImageVerifyPassesAndReadBackFillsTheImage) {
    const PartCase& C = GetParam();
    Start({"--target", std::to_string(C.Proz)});
    LoadImage(C.Proz, C.ImageBytes);
    // The window asks before it programs only the beginning of the image.
    const bool Partial = C.ImageBytes > GetProzSizeInByte(C.Proz);
    if (Partial) Dlg.Answers.push_back(true);
    Program([](TProgAvr& W) {
        W.ChSetLock->setChecked(false);
        W.ChVerify->setChecked(true);
    });
    EXPECT_EQ(Win->ProgAvr->LInfo->text(), C.Finished);
    EXPECT_EQ(Verify(), "Daten stimmen mit Puffer ueberein !!!");

    TFReadAvr& R = *Win->FReadAvr;
    WithModal(Win->Device->Einlesen1, [&] {
        R.StartVerify->click();
        R.BtnOK->click();
    });
    EXPECT_EQ(R.LInfo->text(), "Alle Daten in Puffer eingelesen !!!");
    const int32_t Size = GetProzSizeInByte(C.Proz);
    EXPECT_EQ(State->Mem.MemStopAdr, Size - 1);
    EXPECT_EQ(Dlg.Log.size(), Partial ? 1U : 0U);

    const std::string Flash = TargetFlash();
    const auto Written = static_cast<std::size_t>(std::min(Size, C.ImageBytes));
    ASSERT_EQ(Flash.size(), static_cast<std::size_t>(Size));
    EXPECT_EQ(Flash.substr(0, Written), Image.substr(0, Written));
    EXPECT_EQ(Flash.find_first_not_of('\xFF', Written), std::string::npos);
    for (int32_t A = 0; A < Size; ++A)
        ASSERT_EQ(State->Mem.ByteAt(A), static_cast<uint8_t>(Flash[static_cast<std::size_t>(A)])) << A;
    EXPECT_EQ(TargetFuses(), C.Fuses);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ProgramPart,
    ::testing::Values(PartCase{"Atmega32Pages", ATMEGA32, 3000, "low=E4\nhigh=D1\next=FF\nlock=FF\n",
                               "Programmieren ohne Fehler beendet !!!"},
                      PartCase{"Tiny13LargerThanFlash", ATINY13, 1500, "low=E4\nhigh=D1\next=FF\nlock=FF\n",
                               "Programmieren ohne Fehler beendet !!! (476 Bytes hinter dem Flash-Ende nicht "
                               "programmiert)"},
                      PartCase{"At90s8515Bytes", AT90S8515, 600, "low=FF\nhigh=FF\next=FF\nlock=FF\n",
                               "Programmieren ohne Fehler beendet !!!"}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(SimWindows, LockedTargetFailsTheVerifyWithTheLockBitHint) {
    Start({"--target", "23"});
    State->Set.Language = ENGLISH;
    LoadImage(ATMEGA32, 500);
    Program([](TProgAvr&) {});
    EXPECT_EQ(Win->ProgAvr->LInfo->text(), "Programming finished with no errors !!!");
    EXPECT_EQ(Verify(), "Compare error !!! (Lock-Bits ?!?!)");
    EXPECT_EQ(TargetFuses(), "low=E4\nhigh=D1\next=FF\nlock=FC\n");
}

TEST_F(SimWindows, AHistoryLineThatCannotBeWrittenIsSaidAndLeavesNoPartOfIt) {
    Start({"--target", "23"});
    LoadImage(ATMEGA32, 600);
    const std::filesystem::path History = State->Folder.File("HistoryW.TXT");
    const std::string Before(3000, '-');
    std::ofstream(History, std::ios::binary) << Before;
    {
        VORTAN_WRITE_LIMIT(Full, Before.size() + 10);
        Program([](TProgAvr& W) { W.ChSetLock->setChecked(false); });
    }
    EXPECT_EQ(Win->ProgAvr->LInfo->text(), "Programmieren ohne Fehler beendet !!!");
    ASSERT_EQ(Dlg.Log.size(), 1U);
    EXPECT_EQ(Dlg.Log[0].Icon, MsgIcon::Warning);
    EXPECT_EQ(
        Dlg.Log[0].Text.toStdString(),
        "HistoryW.TXT oder PrFileAssW.TXT konnte nicht geschrieben werden (Programmordner schreibgeschützt "
        "oder voll); dieser Lauf ist dort nicht vermerkt.");
    std::ifstream In(History, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), Before);
}

TEST_F(SimWindows, CancelDuringTheWriteKeepsTheRestBlankButWritesTheFuses) {
    Start({"--target", "23"});
    LoadImage(ATMEGA32, 8192);
    TProgAvr& W = *Win->ProgAvr;
    QObject::connect(W.ProgBar, &QProgressBar::valueChanged, &W, [&W](int V) {
        if (V >= 1024 && !W.BtnProgCancel->isHidden()) W.BtnProgCancel->click();
    });
    Program([](TProgAvr&) {});
    EXPECT_EQ(W.LInfo->text(), "Fehler beim Programmieren / Progr. abgebrochen !!!");
    EXPECT_TRUE(W.BtnProgCancel->isHidden());
    const std::string Flash = TargetFlash();
    EXPECT_EQ(Flash.substr(0, 1024), Image.substr(0, 1024));
    EXPECT_EQ(Flash.find_first_not_of('\xFF', 1152), std::string::npos) << "stopped at the next group";
    EXPECT_EQ(TargetFuses(), "low=E4\nhigh=D1\next=FF\nlock=FF\n");
}

TEST_F(SimWindows, PageChecksumFaultOnTheFirstAttemptIsMadeGoodByTheSecond) {
    Start({"--target", "23", "--wrong-page-sum", "5"});
    LoadImage(ATMEGA32, 2000);
    Program([](TProgAvr& W) { W.ChSetLock->setChecked(false); });
    EXPECT_EQ(Win->ProgAvr->LInfo->text(), "Programmieren ohne Fehler beendet !!!");
    EXPECT_EQ(TargetFlash().substr(0, 2000), Image);
}

struct RefusedCase {
    const char* Name;
    std::vector<std::string> SimArgs;
    const char* Error;
};

class ProgramRefused : public SimWindows, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ProgramRefused, ShowsOneErrorBox) {
    Start(GetParam().SimArgs);
    LoadImage(ATMEGA32, 100);
    Program([](TProgAvr&) {});
    ASSERT_EQ(Dlg.Log.size(), 1U);
    EXPECT_EQ(Dlg.Log[0].Icon, MsgIcon::Error);
    EXPECT_EQ(Dlg.Log[0].Text, GetParam().Error);
    EXPECT_FALSE(Port->Com.CpOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ProgramRefused,
    ::testing::Values(RefusedCase{"SilentTarget",
                                  {"--target", "23", "--silent-target", "0"},
                                  "Keine Verbindung um AVR-Prozessor"},
                      RefusedCase{"NoBox", {}, "Keine Verbindung zum Programmer --> COM-Port pruefen"}),
    [](const auto& I) { return std::string(I.param.Name); });

} // namespace
} // namespace vortan::test
