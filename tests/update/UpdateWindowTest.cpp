// The update command from the main menu against the in-process simulated box: the paths that
// end before any page is written.
#include "AppFixture.h"
#include "update/UVortan2Update.h"

#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

namespace vortan {
namespace {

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

} // namespace
} // namespace vortan
