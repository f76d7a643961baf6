// The update command from the main menu against the in-process simulated box: the paths that
// end before any page is written, and the panel after a whole update.
#include "AppFixture.h"
#include "formats/RWFiles.h"
#include "update/UVortan2Update.h"

#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

namespace vortan {
namespace {

// Counts the activations of the window it watches.
struct ActivationCount final : QObject {
    bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() == QEvent::WindowActivate) ++Count;
        return false;
    }
    int Count = 0;
};

class UpdateCommand : public AppFixture {
  protected:
    void RunUpdate() { Main().findChild<QAction*>("MI_Vortan2Update")->trigger(); }
    const std::vector<uint8_t>& BoxGot() { return Box->Box().Received(); }
};

TEST_F(UpdateCommand, CancelledChoiceLeavesImageAndBootloader) {
    BoxPresent = true;
    Start();
    State->Mem.WriteByte(10, 0x42);
    Dlg.Files.push_back(std::nullopt);
    RunUpdate();

    ASSERT_FALSE(BoxGot().empty());
    EXPECT_NE(std::find(BoxGot().begin(), BoxGot().end(), 202), BoxGot().end());
    EXPECT_EQ(BoxGot().back(), BL_START_APP);
    EXPECT_FALSE(Box->Box().InBootloader());
    EXPECT_EQ(State->Mem.ByteAt(10), 0x42);
    EXPECT_EQ(State->Mem.MemStopAdr, 10);
    EXPECT_FALSE(Com->CpOpen);
    ASSERT_EQ(Dlg.Log.size(), 1u);
    EXPECT_EQ(Dlg.Log[0].What, ScriptedDialogs::Kind::OpenFile);
}

TEST_F(UpdateCommand, SilentBoxGetsTheBootloaderErrorAndTheOnButtonHint) {
    StoreSettings([](Settings& S) { S.Language = ENGLISH; });
    Start();
    RunUpdate();

    ASSERT_EQ(Dlg.Log.size(), 2u);
    EXPECT_EQ(Dlg.Log[0].Icon, MsgIcon::Error);
    EXPECT_EQ(Dlg.Log[0].Text, "Bootloader could not be started !!!");
    EXPECT_EQ(Dlg.Log[1].Icon, MsgIcon::Information);
    EXPECT_EQ(Dlg.Log[1].Text, "Press and hold the ON button during UPDATE");
    EXPECT_EQ(Main().StatusMsg->text(), "Bootloader could not be started !!!");
}

TEST_F(UpdateCommand, UnreadableFileIsReportedAndTheBoxLeavesItsBootloader) {
    BoxPresent = true;
    Start();
    Dlg.Files.push_back(QString::fromStdString(Path("missing.hex")));
    RunUpdate();

    ASSERT_EQ(Dlg.Log.size(), 2u);
    EXPECT_EQ(Dlg.Log[1].Icon, MsgIcon::Error);
    EXPECT_FALSE(Dlg.Log[1].Text.isEmpty());
    EXPECT_EQ(Main().StatusMsg->text(), Dlg.Log[1].Text);
    EXPECT_EQ(BoxGot().back(), BL_START_APP);
    EXPECT_FALSE(Box->Box().InBootloader());
    EXPECT_EQ(Box->Box().Bootloader().Erases(), 0);
}

// Once the new firmware answered, the panel names its version at once: the main window need
// not be activated again for it.
TEST_F(UpdateCommand, PanelShowsTheNewVersionRightAfterTheUpdate) {
    BoxPresent = true;
    sim::SimOptions O;
    O.NoDelays = true;
    Start(O);
    Main().show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Main().LSProgTyp->text().endsWith(" / Vers.: 30")) << Main().LSProgTyp->text().toStdString();

    // Firmware of 1000 bytes with a type-7 descriptor naming version 31, as Intel HEX.
    MemImage Fw;
    for (int32_t A = 0; A < 1000; ++A)
        Fw.WriteByte(A, A & 0xFF);
    const int32_t Desc[] = {0, 0, 3, 10, 16, 4, 0, 0, 0xA5, 0x55, 0x07, 31, 25, 0xFF, 0xC8, 0xFF, 'N', 0};
    for (int32_t I = 0; I < int32_t(std::size(Desc)); ++I)
        Fw.WriteByte(0x1F8 + I, Desc[I]);
    ASSERT_EQ(SaveFile(Fw, Path("fw.hex"), IntStHex, DEUTSCH), "");
    Dlg.Files.push_back(QString::fromStdString(Path("fw.hex")));

    // Nothing activates the main window from here on.
    ActivationCount Activations;
    Main().installEventFilter(&Activations);
    RunUpdate();

    ASSERT_EQ(Main().StatusMsg->text(), "Update OK !");
    EXPECT_EQ(Box->Box().FirmwareVersion(), 31);
    EXPECT_EQ(Activations.Count, 0);
    EXPECT_TRUE(Main().LSProgTyp->text().endsWith(" / Vers.: 31")) << Main().LSProgTyp->text().toStdString();
}

} // namespace
} // namespace vortan
