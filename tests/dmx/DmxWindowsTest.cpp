// The DMX windows as their menu items show them, against the in-process simulated box.
#include "AppFixture.h"
#include "FixtureImage.h"
#include "config/Catalogue.h"
#include "dmx/ui/TFProgOverDMX.h"
#include "dmx/ui/TF_FaderPult.h"
#include "formats/RWFiles.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>

namespace vortan {
namespace {

class DmxWindowsTest : public AppFixture {
  protected:
    // The box on COM1 with an ATmega32 fixture of type 7; the settings name an image of Size bytes.
    void StartWithImage(std::size_t Size) { Img = StartWithFixtureImage(Size); }
    QAction* Item(const char* Name) { return Main().findChild<QAction*>(Name); }
    sim::BoxSim& SimBox() { return Box->Box(); }
    // Empties the record as it reads it, so the next call returns only bytes sent since this one.
    std::vector<uint8_t> TakeReceived() {
        std::vector<uint8_t> R = SimBox().Received();
        SimBox().ClearReceived();
        return R;
    }
    // Triggers Name and runs Inside while its window is shown modally; true when it was shown.
    bool WhileShown(const char* Name, QDialog& W, const std::function<void()>& Inside) {
        // Stays false when the menu item ends in an error message, because the timer then has no
        // window to find visible.
        bool Seen = false;
        // A timer of our own, so that it dies with this call when the window never showed.
        QTimer Once;
        Once.setSingleShot(true);
        // Runs inside the modal window's own event loop. Checks in Inside therefore see the window
        // open, and the calling test goes on only after it has closed.
        QObject::connect(&Once, &QTimer::timeout, &W, [&] {
            Seen = W.isVisible();
            Inside();
            // Inside may have closed the window itself. If it did not, it is closed here, since
            // trigger() would otherwise not return.
            if (W.isVisible()) W.close();
        });
        // Must be started before trigger(), which blocks while the window is shown.
        Once.start(0);
        Item(Name)->trigger();
        return Seen;
    }

    // The fixture's whole flash with the first Bytes of the image in it.
    std::vector<uint8_t> Flash(std::size_t Bytes) const {
        // Erased flash reads 0xFF, so Flash(0) is a fixture that was never programmed and
        // Flash(128) one that got its first page only.
        std::vector<uint8_t> F(32768, 0xFF);
        std::copy(Img.begin(), Img.begin() + static_cast<std::ptrdiff_t>(Bytes), F.begin());
        return F;
    }

    std::vector<uint8_t> Img;
};

TEST_F(DmxWindowsTest, WindowsAreCreatedInStartUpOrderAndTheMenusHoldTheirItems) {
    Start();
    QStringList Order;
    // Qt keeps children in the order they were added, so the list of direct children shows the
    // order of creation.
    for (QDialog* D : Main().findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        Order << D->objectName();
    // Every window of the program, in the order the main window creates them.
    EXPECT_EQ(Order, QStringList({"VerifyAvr", "ProgAvr", "ShowRom", "HelpProgKabel", "FFlashSave",
                                  "FCopyRight", "FProgOverDMX", "FReadAvr", "F_FaderPult", "FVortan2Update",
                                  "FAddBootDat", "FHlpProgSig"}));

    EXPECT_EQ(Main().MI_ProgRead->actions().last()->objectName(), "ProgOverDMX");
    const QList<QAction*> Bar = Main().menuBar()->actions();
    const qsizetype Fader = Bar.indexOf(Item("MI_FaderPult"));
    // indexOf gives -1 for a missing entry, and Fader + 1 would then point at the first menu and
    // hide the mistake.
    ASSERT_GE(Fader, 0);
    EXPECT_EQ(Bar.at(Fader + 1), Main().MI_Kesto->menuAction());

    // The program starts in German; one trigger switches to English. "Fader-Pult" is the caption
    // in English as well.
    Main().DeutschEnglish1->trigger();
    EXPECT_EQ(Caption(Main(), "ProgOverDMX"), "Prog. over DMX");
    EXPECT_EQ(Caption(Main(), "MI_FaderPult"), "Fader-Pult");
}

// The limit is on the last address: 10 bytes give a MemStopAdr of 9 and are refused, 11 bytes give
// 10 and are enough. The third case has enough data, so only the absent box can stop it.
TEST_F(DmxWindowsTest, ProgrammingOpensOnlyForTenBytesAndABox) {
    struct Case {
        std::size_t FileBytes; // MemStopAdr is one less
        bool BoxThere;
        const char* Error;
    };
    for (const Case C : {Case{10, true, "Keine Daten im Puffer --> Daten laden."}, Case{11, true, nullptr},
                         Case{11, false, "Keine Verbindung zum Programmer --> COM-Port pruefen"}}) {
        SCOPED_TRACE(C.FileBytes);
        StartWithImage(C.FileBytes);
        BoxPresent = C.BoxThere;
        // Drops messages from the start and from the case before, so the count below belongs to
        // this trigger alone.
        Dlg.Log.clear();
        const bool Shown = WhileShown("ProgOverDMX", *Win->FProgOverDMX, [] {});
        EXPECT_EQ(Shown, C.Error == nullptr);
        if (C.Error) {
            ASSERT_EQ(Dlg.Log.size(), 1u);
            EXPECT_EQ(Dlg.Log[0].Icon, MsgIcon::Error);
            EXPECT_EQ(Dlg.Log[0].Text, C.Error);
        } else {
            EXPECT_TRUE(Dlg.Log.empty());
        }
        // Holds for all three cases: the link is closed after a refusal just as after the window
        // was shown.
        EXPECT_FALSE(Com->CpOpen);
    }
}

TEST_F(DmxWindowsTest, StartButtonProgramsTheFixtureAndReportsInTheChosenLanguage) {
    StartWithImage(3000);
    Main().DeutschEnglish1->trigger();
    TFProgOverDMX& W = *Win->FProgOverDMX;
    // Unchecked, the fixture takes the image only if its own version differs from the image's
    // version 2, as it does here.
    W.CB_VProg->setChecked(false);
    const bool Shown = WhileShown("ProgOverDMX", W, [&] {
        // The label shows the last address, one less than the 3000 bytes in the file.
        EXPECT_EQ(W.LProgDat->text(), "2999 Bytes");
        EXPECT_EQ(W.LVersNr->text(), "2");
        EXPECT_EQ(W.BtnProgOvDmx->text(), "Start programming");
        EXPECT_FALSE(W.BtnCancelProgOvDmx->isEnabled());
        // The click returns only when the run is over, so the lines below see its final state.
        W.BtnProgOvDmx->click();
        EXPECT_EQ(W.LastEnd, DmxRunEnd::Finished);
        EXPECT_EQ(W.LInfo->text(), "Data sent --> the fixtures do not confirm receipt");
        EXPECT_EQ(W.ProgBar->value(), W.ProgBar->maximum());
        EXPECT_EQ(W.PB_ProgBuffer->value(), 0);
        EXPECT_TRUE(W.BtnProgOvDmx->isEnabled());
        EXPECT_FALSE(W.BtnCancelProgOvDmx->isEnabled());
        W.BtnBeenden->click();
    });
    EXPECT_TRUE(Shown);
    // 3000 bytes reach into the 24th page of 128 bytes (23 pages are 2944). The 72 bytes left over
    // in that page must read 0xFF like the rest of the flash.
    EXPECT_EQ(SimBox().Fixture().Flash(), Flash(Img.size()));
    EXPECT_TRUE(Dlg.Log.empty());
    // Back in the main window: the association is recorded and the link closed.
    EXPECT_TRUE(QFile::exists(Dir.filePath("PrFileAssW.TXT")));
    EXPECT_EQ(Main().MI_ProgRead->title(), "Prog/Read");
    EXPECT_FALSE(Com->CpOpen);
}

TEST_F(DmxWindowsTest, CancelButtonStopsAfterTheFirstPage) {
    StartWithImage(3000);
    TFProgOverDMX& W = *Win->FProgOverDMX;
    WhileShown("ProgOverDMX", W, [&] {
        // Pressed while the run lets events through, long before the first page is done.
        QTimer::singleShot(0, &W, [&] { W.BtnCancelProgOvDmx->click(); });
        // Does not return before the run has ended, which is why the cancel click had to be queued
        // beforehand.
        W.BtnProgOvDmx->click();
        EXPECT_EQ(W.LastEnd, DmxRunEnd::Cancelled);
        EXPECT_EQ(W.LInfo->text(), "Programmierung abgebrochen !");
        EXPECT_EQ(W.ProgBar->value(), 0);
    });
    // Cancelling takes effect between pages: the page being sent is completed, so the flash never
    // holds part of one.
    EXPECT_EQ(SimBox().Fixture().PagesProgrammed(), 1);
    EXPECT_EQ(SimBox().Fixture().Flash(), Flash(128)) << "the first page, nothing after it";
    // No start command may follow a cancelled run, as the flash holds only the beginning of the
    // image.
    EXPECT_FALSE(SimBox().Fixture().Started());
}

// The fixed waits of a run: the start pattern, the erase, 100 ms per page, 2 s before the
// start command and the stop pattern. They are waited for on the test's clock, not shortened.
constexpr int64_t START_PATTERN_MS = 5000 + 250 + 300 + 100;
// 50 waits of 100 ms, 5 seconds in all.
constexpr int64_t ERASE_MS = 50 * 100;
constexpr int64_t STOP_PATTERN_MS = 1000 + 500;

// 32768 bytes are exactly 256 pages of 128 bytes, the whole flash, so there is no partly filled
// last page.
TEST_F(DmxWindowsTest, FixtureTakesA32KiBImageOverWholePagesAndEveryWaitIsWaitedFor) {
    StartWithImage(32768);
    TFProgOverDMX& W = *Win->FProgOverDMX;
    W.CB_VProg->setChecked(false);
    const int64_t Before = Clk.NowMs();
    WhileShown("ProgOverDMX", W, [&] {
        W.BtnProgOvDmx->click();
        EXPECT_EQ(W.LastEnd, DmxRunEnd::Finished);
        W.BtnBeenden->click();
    });
    EXPECT_EQ(SimBox().Fixture().Flash(), Flash(Img.size()));
    EXPECT_EQ(SimBox().Fixture().PagesProgrammed(), 256);
    // The sum is 5650 + 5000 + 25600 + 2000 + 1500 = 39750 ms. It is a lower bound, since the run
    // may wait longer but must not skip or shorten a wait.
    EXPECT_GE(Clk.NowMs() - Before, START_PATTERN_MS + ERASE_MS + 256 * 100 + 2000 + STOP_PATTERN_MS);
}

// The fixture already has the image's version. With the box unchecked it must ignore the data and
// keep its erased flash; with the box checked it must take both pages.
TEST_F(DmxWindowsTest, SameVersionIsRefusedAndTheAnyVersionWordOverridesIt) {
    sim::SimOptions O;
    O.FixtureVersion = 2; // the image's own version
    for (const bool SameVersion : {false, true}) {
        SCOPED_TRACE(SameVersion);
        // Starts anew in each round, so the second one does not meet a fixture that the first has
        // changed.
        Img = StartWithFixtureImage(256, O);
        TFProgOverDMX& W = *Win->FProgOverDMX;
        W.CB_VProg->setChecked(SameVersion);
        WhileShown("ProgOverDMX", W, [&] {
            W.BtnProgOvDmx->click();
            // Finished in both rounds, even when the fixture refused: it sends no answer, so the
            // program cannot tell the difference.
            EXPECT_EQ(W.LastEnd, DmxRunEnd::Finished);
            W.BtnBeenden->click();
        });
        EXPECT_EQ(SimBox().Fixture().Flash(), SameVersion ? Flash(Img.size()) : Flash(0));
        EXPECT_TRUE(Dlg.Log.empty());
    }
}

// A name of 41 characters becomes longer, not shorter: 10 + 5 for the "..\.." + 36 = 51. The two
// kept parts overlap, so characters 6 to 10, "56789", appear twice. The cut is made by length
// alone.
TEST(DmxFileName, NamesOver40CharactersKeepTheirFirst10AndLast36) {
    const QString Name40 = QString(40, 'a');
    const QString Name41 = QStringLiteral("0123456789") + QString(31, 'x');
    EXPECT_EQ(ShortFileName(Name40, DMX_PATH_CUT), Name40);
    EXPECT_EQ(ShortFileName(Name41, DMX_PATH_CUT), QStringLiteral("0123456789..\\..") + Name41.right(36));
    EXPECT_EQ(ShortFileName(Name41, DMX_PATH_CUT).size(), 51);
}

class FaderWindowTest : public DmxWindowsTest {
  protected:
    void SetUp() override {
        // Has to be set before Start, which brings the program up with the box connected.
        BoxPresent = true;
        Start();
    }
    TF_FaderPult& W() { return *Win->F_FaderPult; }
    // One tick of the send timer, and the bytes it sent.
    std::vector<uint8_t> Tick() {
        SimBox().ClearReceived();
        // Calls the timer's handler directly, so a tick does not depend on elapsed time.
        W().DmxSendTimerTimer();
        return TakeReceived();
    }
    const std::array<uint8_t, 512>& Line() { return SimBox().Line().Channels(); }
};

TEST_F(FaderWindowTest, FadersBlackoutToggleAndQuickLoadSendExactlyTheirBytes) {
    // Quick scene 1: channel 3 at 7.
    UFaderPult Scene{State->Set};
    // The array counts from 0, the window from 1: index 2 is channel 3.
    Scene.DmxAry[2] = 7;
    ASSERT_TRUE(Scene.SaveDmxImage(Path("DmxQuickImage_11.dat")));

    const bool Shown = WhileShown("MI_FaderPult", W(), [&] {
        EXPECT_TRUE(SimBox().Line().OutputRunning());
        EXPECT_TRUE(W().DmxSendTimer->isActive());
        // The test ticks by hand.
        W().DmxSendTimer->stop();
        // Opening sends the whole universe once.
        EXPECT_EQ(Tick().size(), 4u + 2u * DMX_SEND_COUNT);
        // The opening tick sent 4 address bytes and two bytes for each of 511 channels, 1026 in
        // all. With no change since then, nothing may go out.
        EXPECT_TRUE(Tick().empty());

        W().SbDmx[0]->setValue(0); // fader 1 at the top
        // 224 carries the low seven bits of the address and 235 the bits above them. A value below
        // 128 follows 236; a higher one follows 237 with 128 taken off, so 255 is sent as 237,
        // 127. Sliders run upside down: position 0 is value 255.
        EXPECT_EQ(Tick(), (std::vector<uint8_t>{224, 0, 235, 0, 237, 127}));
        EXPECT_EQ(W().LDA->text(), "Dat : 255   Adr 1");
        EXPECT_EQ(W().L_DmxVal[0]->text(), "255");
        EXPECT_EQ(Line()[0], 255);

        W().SE_DmxBlOut->setValue(1);
        W().TB_Blackout->click();
        // Blackout moves the slider too: 255 is the bottom position, value 0.
        EXPECT_EQ(W().SbDmx[0]->value(), 255);
        EXPECT_EQ(Tick(), (std::vector<uint8_t>{224, 0, 235, 0, 236, 0}));
        W().TB_Blackout->click();
        EXPECT_EQ(Tick(), (std::vector<uint8_t>{224, 0, 235, 0, 237, 127}));
        EXPECT_EQ(Line()[0], 255);

        W().SE_DmxAdr1->setValue(12);
        W().Desk.Toggles[0].Flg = false; // whatever the timer did since start-up
        // A running toggle starts with its 0 half. Channel 12 is 0 already, so the first timer
        // call changes nothing to send; the second sets 255 at index 11.
        W().BtnFaderToggle[0]->click();
        W().FaderToggleTimer(1); // first half: 0, already there
        EXPECT_TRUE(Tick().empty());
        W().FaderToggleTimer(1);
        EXPECT_EQ(Tick(), (std::vector<uint8_t>{224, 11, 235, 0, 237, 127}));
        EXPECT_EQ(W().LDA->text(), "Dat : 255   Adr 12");
        W().BtnFaderToggle[0]->click(); // stop: back to 0
        EXPECT_EQ(Tick(), (std::vector<uint8_t>{224, 11, 235, 0, 236, 0}));

        // Loading replaces all channels, so fader 1 falls back to 0. The full 1026 bytes go out,
        // though only two channels have changed.
        W().BtnQckLoad[0]->click();
        EXPECT_EQ(W().SbDmx[0]->value(), 255);
        EXPECT_EQ(W().SbDmx[2]->value(), 255 - 7);
        EXPECT_EQ(Tick().size(), 4u + 2u * DMX_SEND_COUNT);
        EXPECT_EQ(Line()[0], 0);
        EXPECT_EQ(Line()[2], 7);

        // Fader 1 on channel 488: the labels follow and everything goes out again.
        W().SE_DmxSA->setValue(488);
        EXPECT_EQ(Tick().size(), 4u + 2u * DMX_SEND_COUNT);
        EXPECT_EQ(W().L_DmxAdr[0]->text(), "488");
        EXPECT_EQ(W().L_DmxAdr[23]->text(), "511");
        W().SbDmx[23]->setValue(0);
        // Fader 24 is now channel 511, index 510, which is 3 * 128 + 126.
        EXPECT_EQ(Tick(), (std::vector<uint8_t>{224, 126, 235, 3, 237, 127}));
        W().Btn_Exit->click();
    });
    EXPECT_TRUE(Shown);
    EXPECT_FALSE(SimBox().Line().OutputRunning());
    // Leaving the window stores its entries. The toggle and blackout numbers are kept as typed,
    // the start channel one lower: 488 becomes 487.
    EXPECT_EQ(State->Set.ToggleAdr1, 12);
    EXPECT_EQ(State->Set.BlackoutAdr, 1);
    EXPECT_EQ(State->Set.DmxStart, 487);
    EXPECT_FALSE(Com->CpOpen);
}

TEST_F(FaderWindowTest, CloseBoxLeavesLikeExitAndTheWorkingSceneComesBack) {
    WhileShown("MI_FaderPult", W(), [&] {
        W().SbDmx[4]->setValue(55);
        // The tick takes the slider into the desk's array: position 55 becomes 255 - 55 = 200, the
        // value expected in the saved scene.
        W().DmxSendTimerTimer();
        W().SE_DmxToggleTime->setValue(20);
        W().close();
    });
    EXPECT_FALSE(W().isVisible());
    EXPECT_FALSE(W().DmxSendTimer->isActive());
    EXPECT_FALSE(SimBox().Line().OutputRunning());
    EXPECT_EQ(State->Set.ToggleTime, 20);
    UFaderPult Saved{State->Set};
    ASSERT_TRUE(Saved.LoadDmxImage(Path(WORK_SCENE_FILE)));
    EXPECT_EQ(Saved.DmxAry[4], 200);

    // Moved while the window is closed. Opening it loads the working scene again, which puts the
    // slider back to 55.
    W().SbDmx[4]->setValue(0);
    WhileShown("MI_FaderPult", W(), [&] { EXPECT_EQ(W().SbDmx[4]->value(), 55); });
}

TEST_F(FaderWindowTest, ARefusedWorkingSceneIsSaidAndLeftAsItWas) {
    // The last four bytes are 256 with the low byte first, one above the highest channel value.
    // The explicit length 4 is needed because the text starts with a zero byte.
    const std::string Refused = std::string(SCENE_FILE_BYTES - 4, '\0') + std::string("\0\1\0\0", 4);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // window opens.
    std::ofstream(Path(WORK_SCENE_FILE), std::ios::binary) << Refused;
    WhileShown("MI_FaderPult", W(), [&] {
        W().SbDmx[4]->setValue(55);
        W().Btn_Exit->click();
    });
    // One message for the whole visit: leaving says nothing more, although the moved fader is not
    // saved.
    ASSERT_EQ(Dlg.Log.size(), 1u);
    EXPECT_EQ(Dlg.Log[0].Icon, MsgIcon::Warning);
    EXPECT_EQ(Dlg.Log[0].Text,
              "StdDmxAry02.dat konnte nicht geladen werden (nicht lesbar, zu kurz oder ein Wert über "
              "255). Die Datei bleibt beim Beenden, wie sie ist.");
    std::ifstream Kept(Path(WORK_SCENE_FILE), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Kept), {}), Refused);
}

TEST_F(FaderWindowTest, NoBoxShowsTheSameErrorInBothLanguages) {
    // SetUp has started with a box, so it is taken away only afterwards.
    BoxPresent = false;
    for (int Lang = 0; Lang < 2; ++Lang) {
        // The first round runs in German, the second in English.
        EXPECT_FALSE(WhileShown("MI_FaderPult", W(), [] {}));
        ASSERT_EQ(Dlg.Log.size(), static_cast<std::size_t>(Lang + 1));
        EXPECT_EQ(Dlg.Log.back().Text, "Keine Verbindung zum Vortan --> COM-Port pruefen");
        Main().DeutschEnglish1->trigger();
    }
}

} // namespace
} // namespace vortan
