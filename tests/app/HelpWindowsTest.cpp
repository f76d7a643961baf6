// The help and About windows as their menu items show them.
#include "AppFixture.h"
#include "help/ui/TFCopyRight.h"
#include "help/ui/TFHlpProgSig.h"
#include "help/ui/THelpProgKabel.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace vortan {
namespace {

class HelpWindowsTest : public AppFixture {
  protected:
    void SetUp() override { Start(); }

    // Triggers Item and, while its window is shown modally, runs Check and presses Close.
    void WhileShown(QAction* Item, QDialog* Window, QPushButton* Close, const std::function<void()>& Check) {
        bool Seen = false;
        QTimer::singleShot(0, Window, [&] {
            Seen = Window->isVisible();
            Check();
            Close->click();
        });
        Item->trigger();
        EXPECT_TRUE(Seen);
        EXPECT_FALSE(Window->isVisible());
    }
};

TEST_F(HelpWindowsTest, CableWindowTranslatesItsHeadingsButNotThePins) {
    THelpProgKabel& W = *Win->HelpProgKabel;
    WhileShown(Main().Kabelbelegung1, &W, W.BtnOk, [&] {
        EXPECT_EQ(W.windowTitle(), "Kabelbelegegung");
        EXPECT_EQ(Caption(W, "Label20"), "Mini-DIN");
    });
    Main().DeutschEnglish1->trigger();
    WhileShown(Main().Kabelbelegung1, &W, W.BtnOk, [&] {
        EXPECT_EQ(W.windowTitle(), "Program connector");
        EXPECT_EQ(Caption(W, "Label1"), "Description of program adapter");
        EXPECT_EQ(Caption(W, "Label3"), "Prog.plug");
        EXPECT_EQ(Caption(W, "Label20"), "PS-2-Con.");
        EXPECT_EQ(Caption(W, "Label2"), "Sub-D-Con.");
        QStringList Texts;
        for (QLabel* L : W.findChildren<QLabel*>())
            Texts << L->text();
        EXPECT_EQ(Texts.count("Pin 6"), 3); // plug and Mini-DIN of row 6, Sub-D of row 4
        EXPECT_TRUE(Texts.contains("RESET"));
        EXPECT_TRUE(Texts.contains("Signal"));
    });
}

TEST_F(HelpWindowsTest, DescriptorHelpStaysGermanExceptItsCaption) {
    TFHlpProgSig& W = *Win->FHlpProgSig;
    Main().DeutschEnglish1->trigger();
    WhileShown(Main().MHlpSig, &W, W.BtnExit, [&] {
        EXPECT_EQ(W.windowTitle(), "Signature description");
        EXPECT_TRUE(
            W.Label1->text().startsWith("Signatur:  .db   Dummy, Dummy, Erase-Time, Page-Prog-Time\n"));
        EXPECT_EQ(W.MSigDesc->document()->blockCount(), 35);
        EXPECT_TRUE(W.MSigDesc->toPlainText().contains("Zeit zum Löschen des Flash."));
        EXPECT_TRUE(W.MSigDesc->isReadOnly());
    });
    Main().DeutschEnglish1->trigger();
    WhileShown(Main().MHlpSig, &W, W.BtnExit, [&] { EXPECT_EQ(W.windowTitle(), "Signatur Beschreibung"); });
}

TEST_F(HelpWindowsTest, AboutShowsTheVersionFromTheMainWindowInBothLanguages) {
    TFCopyRight& W = *Win->FCopyRight;
    for (int Round = 0; Round < 2; ++Round) {
        WhileShown(Main().MI_Copyright, &W, W.BtnOk, [&] {
            EXPECT_EQ(W.LCrVers->text(), " 6.08");
            EXPECT_EQ(W.windowTitle(), "Copyright");
        });
        Main().DeutschEnglish1->trigger();
    }
}

} // namespace
} // namespace vortan
