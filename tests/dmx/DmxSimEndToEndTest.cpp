// The fader console as the program runs it: its own port stack, COM1 mapped to vortan-sim on a
// pty with UART pacing, the DMX channels read from the simulator's dump. The fixture update runs
// on the in-process box and the fake clock (DmxWindowsTest), and over a pty with its real waits
// from the command line (CliSimTest).
#include "ScriptedDialogs.h"
#include "SimProcess.h"
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "dmx/ui/TF_FaderPult.h"
#include "port/backends/PortStack.h"
#include "session/AppState.h"

#include <QAction>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace vortan {
namespace {

class DmxSimEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(DumpDir.isValid());
    }

    // The simulated box on COM1 of the program folder.
    void StartSim() {
        ASSERT_TRUE(Sim.Start(VORTAN_SIM_EXE, {"--com", "1", "--folder", Folder.Dir.string(), "--baud",
                                               "115200", "--dump", DumpDir.path().toStdString()}));
    }
    // Starts the program, triggers Item and runs Inside while its window is shown.
    void RunProgram(const char* Item, const std::function<void(AppWindows&)>& Inside) {
        PortStack Port(Folder, nullptr);
        AppState State(Folder, Port.Com, Dir.filePath("kq.txt").toStdString());
        ScriptedDialogs Dlg;
        AppWindows Win(State, Dlg);
        QTimer Once;
        Once.setSingleShot(true);
        QObject::connect(&Once, &QTimer::timeout, [&] { Inside(Win); });
        Once.start(0);
        Win.FMain->findChild<QAction*>(Item)->trigger();
        EXPECT_TRUE(Dlg.Log.empty());
    }
    // Ends the simulator, which writes its dump, and reads one file of it.
    std::vector<uint8_t> Dumped(const char* Name) {
        Sim.Stop();
        std::ifstream In(DumpDir.filePath(Name).toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    }

    QTemporaryDir Dir;
    QTemporaryDir DumpDir;
    ProgramFolder Folder{Dir.path().toStdString()};
    bench::SimProcess Sim;
};

TEST_F(DmxSimEndToEnd, FaderConsoleDrivesTheBoxDmxBuffer) {
    StartSim();
    RunProgram("MI_FaderPult", [](AppWindows& Win) {
        TF_FaderPult& W = *Win.F_FaderPult;
        W.SbDmx[0]->setValue(0);
        // The sliders run upside down: position 0 gives 255, and position 255 - 42 = 213 gives 42.
        W.SbDmx[6]->setValue(255 - 42);
        // Ticks once by hand so that both values are sent before the window closes.
        W.DmxSendTimerTimer();
        W.Btn_Exit->click();
    });
    const std::vector<uint8_t> Channels = Dumped("dmx-channels.bin");
    ASSERT_EQ(Channels.size(), 512u);
    EXPECT_EQ(Channels[0], 255);
    EXPECT_EQ(Channels[6], 42);
    EXPECT_EQ(std::count(Channels.begin(), Channels.end(), 0), 510);
}

} // namespace
} // namespace vortan
