// Pictures of the main window in both languages and of each help window, taken on a real
// X server, for people to look at; and a check that no label or menu title is cut off.
#include "AppFixture.h"
#include "config/Catalogue.h"
#include "help/ui/TFCopyRight.h"
#include "help/ui/TFHlpProgSig.h"
#include "help/ui/THelpProgKabel.h"

#include <QDir>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

namespace vortan {
namespace {

class ScreenshotTest : public AppFixture {
  protected:
    void SetUp() override {
        QFile Marker(Dir.filePath("kq.txt"));
        ASSERT_TRUE(Marker.open(QIODevice::WriteOnly));
        QDir().mkpath(VORTAN_SCREENSHOT_DIR);
        BoxPresent = true;
    }

    // A loaded image and the longest texts the other rows can get.
    void StartWithBox(const sim::SimOptions& Box) {
        StoreSettings([](Settings& S) { S.AktPort = 10; });
        QFile Map(Dir.filePath("ComPorts.txt"));
        ASSERT_TRUE(Map.open(QIODevice::WriteOnly));
        Map.write("COM10=box\n");
        Map.close();
        Start(Box);
        Settings& S = State->Set;
        S.AktFileName = "/home/technician/firmware/releases/dimmer-controller-v2.hex";
        S.ProzTyp = ATMEGA128;
        State->Mem.WriteByte(0x1FFFF, 0);
        State->Mem.Desc.DataInfo = "Dimmer-Controller 24 Kanal  V12.34";
    }

    void Snap(QWidget& W, const QString& Name) {
        W.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
        ExpectNothingCut(W);
        EXPECT_TRUE(W.grab().save(QStringLiteral(VORTAN_SCREENSHOT_DIR "/%1.png").arg(Name)));
        W.hide();
    }

    static void ExpectNothingCut(QWidget& W) {
        for (QLabel* L : W.findChildren<QLabel*>())
            if (L->isVisible() && !L->text().isEmpty() && !L->wordWrap()) {
                EXPECT_GE(L->width(), L->minimumSizeHint().width()) << L->text().toStdString();
            }
        if (auto* Main = qobject_cast<QMainWindow*>(&W)) {
            QMenuBar* Bar = Main->menuBar();
            for (QAction* A : Bar->actions())
                if (A->isVisible()) {
                    EXPECT_TRUE(Bar->rect().contains(Bar->actionGeometry(A))) << A->text().toStdString();
                }
        }
    }
};

TEST_F(ScreenshotTest, MainWindowInBothLanguages) {
    StartWithBox({});
    for (const char* Name : {"main-de", "main-en"}) {
        Main().FormActivate();
        Snap(Main(), Name);
        Main().DeutschEnglish1->trigger();
    }
}

TEST_F(ScreenshotTest, MainWindowWithTheLongestRowsInBothLanguages) {
    sim::SimOptions OldBox;
    OldBox.FirmwareVersion = 24;
    StartWithBox(OldBox);
    for (const char* Name : {"main-old-box-de", "main-old-box-en"}) {
        Main().FormActivate();
        Main().StatusMsg->setText(Main().LKorr("Keine Signatur --> Nicht programmierbar !!!"));
        Snap(Main(), Name);
        Main().DeutschEnglish1->trigger();
    }
}

TEST_F(ScreenshotTest, HelpWindowsInBothLanguages) {
    Start();
    for (int32_t Lang : {DEUTSCH, ENGLISH}) {
        const QString Suffix = Lang == DEUTSCH ? "de" : "en";
        Win->HelpProgKabel->SetLanguage(Lang);
        Snap(*Win->HelpProgKabel, "cable-" + Suffix);
        Win->FHlpProgSig->SetLanguage(Lang);
        Snap(*Win->FHlpProgSig, "signature-" + Suffix);
    }
    Win->FCopyRight->LCrVers->setText(Main().LSVersion->text().mid(6, 5));
    Snap(*Win->FCopyRight, "about");
}

} // namespace
} // namespace vortan
