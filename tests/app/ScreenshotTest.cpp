// Pictures of the main window in both languages and of each help window, taken on a real
// X server, for people to look at; and a check that no label or menu title is cut off.
#include <QDir>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include "AppFixture.h"
#include "config/Catalogue.h"
#include "help/ui/HlpPgKab.h"
#include "help/ui/HlpProSig.h"
#include "help/ui/UCopyright.h"

namespace vortan {
namespace {

class ScreenshotTest : public AppFixture {
protected:
    void SetUp() override {
        QFile Marker(Dir.filePath("kq.txt"));
        ASSERT_TRUE(Marker.open(QIODevice::WriteOnly));
        Start();
        QDir().mkpath(VORTAN_SCREENSHOT_DIR);
        // The longest texts each row can get.
        Settings& S = State->Set;
        S.AktFileName = "/home/technician/firmware/releases/dimmer-controller-v2.hex";
        S.ProzTyp = ATMEGA128;
        S.AktPort = 10;
        S.ProgrTyp = VORTAN_ID;
        S.PgVers = 24;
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
    for (const char* Name : {"main-de", "main-en"}) {
        Main().FormActivate();
        Main().StatusMsg->setText(Main().LKorr("Keine Signatur --> Nicht programmierbar !!!"));
        Snap(Main(), Name);
        Main().DeutschEnglish1->trigger();
    }
}

TEST_F(ScreenshotTest, HelpWindowsInBothLanguages) {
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
