// Input that reaches the program in the last stretch of a run, where the run lets no events
// through, waits in the queue until the run has let the link go. It must be dropped then, never
// carried out: no second run, no language change, no console, no exit.
#include "AppFixture.h"
#include "config/Catalogue.h"
#include "dmx/ui/TFProgOverDMX.h"
#include "dmx/ui/TF_FaderPult.h"
#include "programming/ui/DeviceCommands.h"
#include "programming/ui/TProgAvr.h"
#include "session/FileCommands.h"
#include "viewer/ui/TShowRom.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace vortan {
namespace {

struct QueuedCase {
    const char* Name;
    // The menu item that starts the run.
    std::function<QAction*(AppWindows&)> Item;
    // The start button of the run's own window, or null for a run without one.
    std::function<QPushButton*(AppWindows&)> StartButton;
    // What the user does in that window: start the run, then leave the window.
    std::function<void(AppWindows&)> Inside;
};

void PrintTo(const QueuedCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class QueuedInputTest : public AppFixture, public ::testing::WithParamInterface<QueuedCase> {
  protected:
    void StartAll() {
        QFile Marker(Dir.filePath("kq.txt"));
        ASSERT_TRUE(Marker.open(QIODevice::WriteOnly)); // the service items show
        Marker.close();
        sim::SimOptions O;
        O.TargetType = ATMEGA32;
        O.NoDelays = true;
        StartWithFixtureImage(3000, O);
        Main().show();
        QCoreApplication::processEvents();
        ASSERT_EQ(OpenObjectFile(*State, Path("fw.bin")).Error, "");
    }

    // Runs the case as a user would; with LastWrite, input is queued once the run has written
    // that many bytes. The bytes the run wrote.
    std::size_t RunCase(const QueuedCase& C, std::size_t LastWrite) {
        const std::size_t Before = Wire->Sent;
        if (LastWrite > 0)
            Wire->AfterWrite = [this, &C, Before, LastWrite](std::size_t Sent) {
                if (Sent - Before >= LastWrite && !Queued) QueueInput(C);
            };
        QTimer::singleShot(0, [this, &C] { C.Inside(*Win); });
        C.Item(*Win)->trigger();
        // The main window's event loop takes over again.
        for (int I = 0; I < 3; ++I)
            QCoreApplication::processEvents();
        Wire->AfterWrite = nullptr;
        return Wire->Sent - Before;
    }

    // A click on the language item and on the console's item of the menu bar, the close box,
    // and a click and Return on the run window's start button.
    void QueueInput(const QueuedCase& C) {
        Queued = true;
        QMenuBar* Bar = Main().menuBar();
        for (QAction* A : {Main().DeutschEnglish1, Main().findChild<QAction*>("MI_FaderPult")})
            PostClick(Bar, Bar->actionGeometry(A).center());
        QCoreApplication::postEvent(&Main(), new QCloseEvent);
        if (QPushButton* B = C.StartButton(*Win)) {
            PostClick(B, B->rect().center());
            QCoreApplication::postEvent(B,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
            QCoreApplication::postEvent(
                B, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
        }
    }

    static void PostClick(QWidget* W, QPoint P) {
        for (QEvent::Type T : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                W, new QMouseEvent(T, QPointF(P), QPointF(W->mapToGlobal(P)), Qt::LeftButton,
                                   T == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                   Qt::NoModifier));
    }

    bool Queued = false;
};

TEST_P(QueuedInputTest, InputQueuedInTheLastStretchOfARunIsNeverCarriedOut) {
    const QueuedCase& C = GetParam();
    StartAll();
    const std::size_t Alone = RunCase(C, 0);
    ASSERT_GT(Alone, 16u);

    StartAll();
    const int32_t Language = State->Set.Language;
    const std::size_t Pulled = RunCase(C, Alone);
    ASSERT_TRUE(Queued) << "the input was queued while the run went on";
    EXPECT_EQ(Pulled, Alone) << "the box heard a second run";
    EXPECT_EQ(State->Set.Language, Language) << "the language item was carried out";
    EXPECT_FALSE(Win->F_FaderPult->isVisible()) << "the console was opened";
    EXPECT_TRUE(Main().isVisible()) << "the close box was carried out";
}

// Each run with its window's start button pressed and the window left once the run is over.
template <class W, class B>
QueuedCase InWindow(const char* Name, const char* ItemName, W* AppWindows::*Window, B Start,
                    std::function<void(W&)> Prepare = {}) {
    return {Name, [ItemName](AppWindows& A) { return A.FMain->template findChild<QAction*>(ItemName); },
            [Window, Start](AppWindows& A) -> QPushButton* { return (A.*Window)->*Start; },
            [Window, Start, Prepare](AppWindows& A) {
                W& Dialog = *(A.*Window);
                if (Prepare) Prepare(Dialog);
                (Dialog.*Start)->click();
                // Back in the window's own event loop, where a queued click would land.
                QCoreApplication::processEvents();
                Dialog.accept();
            }};
}

INSTANTIATE_TEST_SUITE_P(
    Runs, QueuedInputTest,
    ::testing::Values(InWindow<TProgAvr>("program", "Programmieren2", &AppWindows::ProgAvr,
                                         &TProgAvr::BtnProgAvr,
                                         [](TProgAvr& W) { W.ChSetLock->setChecked(false); }),
                      InWindow<TFProgOverDMX>("fixture_update", "ProgOverDMX", &AppWindows::FProgOverDMX,
                                              &TFProgOverDMX::BtnProgOvDmx),
                      InWindow<TShowRom>("viewer_dump", "MemoryDumpanzeigen1", &AppWindows::ShowRom,
                                         &TShowRom::Btn_Einlesen),
                      QueuedCase{"slot_transfer",
                                 [](AppWindows& A) { return A.FMain->AVRDatenfrTasteItems[2]; },
                                 [](AppWindows&) -> QPushButton* { return nullptr; }, [](AppWindows&) {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace vortan
