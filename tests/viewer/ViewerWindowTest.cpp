// The viewer's dumps from the box: the box's flash sector by sector; the dumps let events run, the
// cancel button stops each of them, and nothing but that button acts while one runs.
#include "AppFixture.h"
#include "config/Catalogue.h"
#include "viewer/ui/DumpView.h"
#include "viewer/ui/TShowRom.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace vortan {
namespace {

void PostClick(QWidget* W) {
    const QPoint P = W->rect().center();
    for (QEvent::Type T : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            W,
            new QMouseEvent(T, QPointF(P), QPointF(W->mapToGlobal(P)), Qt::LeftButton,
                            T == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}

class ViewerWindow : public AppFixture {
  protected:
    TShowRom& View() { return *Win->ShowRom; }

    void SetUp() override {
        BoxPresent = true;
        StoreSettings([](Settings& S) { S.ProzTyp = ATMEGA32; });
        sim::SimOptions O;
        O.TargetType = ATMEGA32;
        Start(O);
        State->Mem.WriteByte(0x2F, 0x41);
        View().show();
        QCoreApplication::processEvents();
    }

    // Dumps from the source of Rb; after Pull bytes went to the box, Pull runs (0: never).
    // The bytes the dump sent.
    std::size_t Dump(QRadioButton* Rb, std::size_t After, const std::function<void()>& Pull) {
        Rb->setChecked(true);
        const std::size_t Before = Wire->Sent;
        bool Pulled = false;
        Wire->AfterWrite = [&](std::size_t Sent) {
            if (After > 0 && !Pulled && Sent - Before >= After) {
                Pulled = true;
                Pull();
            }
        };
        View().Btn_Einlesen->click();
        Wire->AfterWrite = nullptr;
        return Wire->Sent - Before;
    }

    // The loaded image's dump, as the text the box dumps must leave or replace.
    void ShowFile() {
        View().RB4->setChecked(true);
        View().SE_ADR->setValue(0);
        View().Btn_Einlesen->click();
        ASSERT_EQ(View().RomWin->LineCount(), 3 + 3);
    }
};

// The box's flash comes byte by byte, each awaited for 30 ms: on the fake clock, since over a pty
// on a busy machine the system's hand-over of a reply can take longer.
TEST_F(ViewerWindow, BoxFlashDumpShowsTheWholeSectorInLinesOfSixteenBytes) {
    View().SE_ADR->setValue(3);
    Dump(View().RB3, 0, {});
    ASSERT_EQ(View().RomWin->LineCount(), 3 + 1024);
    EXPECT_EQ(View().LAdr->text(), "Sector-Nr.");
    EXPECT_EQ(View().RomWin->Line(3).left(11), " S3/0000   ");
    EXPECT_EQ(View().RomWin->Line(3 + 1023).left(11), " S3/3FF0   ");
    EXPECT_TRUE(Dlg.Log.empty());
}

TEST_F(ViewerWindow, CancelStopsEachBoxDumpAndKeepsTheTextShownBefore) {
    for (QRadioButton* Rb : {View().RB1, View().RB2, View().RB3}) {
        SCOPED_TRACE(Rb->objectName().toStdString());
        ShowFile();
        const std::size_t Whole = Dump(Rb, 0, {});
        ASSERT_TRUE(Dlg.Log.empty()) << Dlg.Log.front().Text.toStdString();
        ASSERT_GT(View().RomWin->LineCount(), 3 + 3);

        ShowFile();
        const DumpText* Before = View().RomWin->Text();
        // The click arrives while the box is still being read; only events run by the dump
        // can deliver it.
        const std::size_t Sent = Dump(Rb, Whole / 4, [this] { PostClick(View().BtnAbbrechen); });
        EXPECT_LT(Sent, Whole / 2) << "the dump ran on after the cancel";
        EXPECT_EQ(View().RomWin->Text(), Before);
        ASSERT_EQ(Dlg.Log.size(), 1u);
        EXPECT_EQ(Dlg.Log[0].Icon, MsgIcon::Information);
        EXPECT_EQ(Dlg.Log[0].Text, "Einlesen abgebrochen");
        Dlg.Log.clear();
        EXPECT_FALSE(View().BtnAbbrechen->isEnabled());
        EXPECT_TRUE(View().Btn_Einlesen->isEnabled());
        EXPECT_FALSE(Com->CpOpen);
    }
}

TEST_F(ViewerWindow, WhileADumpRunsOnlyTheCancelButtonActs) {
    const std::size_t Whole = Dump(View().RB3, 0, {});
    ShowFile();
    const std::size_t Start = Wire->Sent;
    std::size_t RanAt = 0;
    const std::size_t Sent = Dump(View().RB3, Whole / 4, [&] {
        QTimer::singleShot(0, [&] { RanAt = Wire->Sent - Start; });
        PostClick(View().Btn_Einlesen);
        PostClick(View().BtnOk);
        PostClick(View().RB1);
        for (QEvent::Type T : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(&View(), new QKeyEvent(T, Qt::Key_Escape, Qt::NoModifier));
    });
    EXPECT_EQ(Sent, Whole) << "a second dump ran, or the first one stopped";
    EXPECT_GT(RanAt, 0u);
    EXPECT_LT(RanAt, Whole / 2) << "no events ran during the dump";
    EXPECT_TRUE(View().isVisible());
    EXPECT_TRUE(View().RB3->isChecked());
    EXPECT_EQ(View().RomWin->LineCount(), 3 + 1024);
    EXPECT_TRUE(Dlg.Log.empty());
}

} // namespace
} // namespace vortan
