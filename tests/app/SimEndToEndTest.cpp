// The program as scripts/run starts it: its own port stack, COM1 mapped to vortan-sim on a pty.
#include "ScriptedDialogs.h"
#include "SimProcess.h"
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "port/backends/PortStack.h"
#include "session/AppState.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace vortan {
namespace {

TEST(SimEndToEnd, ActivatedMainWindowShowsTheSimulatedBox) {
    QTemporaryDir Dir;
    const ProgramFolder Folder{Dir.path().toStdString()};
    bench::SimProcess Sim;
    ASSERT_TRUE(Sim.Start(VORTAN_SIM_EXE, {"--target", "20", "--com", "1", "--folder", Folder.Dir.string()}));

    PortStack Port(Folder, nullptr);
    AppState State(Folder, Port.Com, Dir.filePath("kq.txt").toStdString());
    ScriptedDialogs Dlg;
    AppWindows Win(State, Dlg);
    TFMain& Main = *Win.FMain;
    Main.show();
    Main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main));
    EXPECT_EQ(Main.LSProgTyp->text(), "Vortan. / 8 MByte / Vers.: 30");
    EXPECT_EQ(Main.StatusMsg->text(), "Bereit");
    EXPECT_EQ(Main.LPortInfo->text(), "COM1      115200 Baud");
    EXPECT_FALSE(Port.Com.CpOpen);
    Main.close();
    EXPECT_TRUE(Dlg.Log.empty());
}

} // namespace
} // namespace vortan
