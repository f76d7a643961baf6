// The DMX tools as the program runs them: its own port stack, COM1 mapped to vortan-sim on a
// pty with UART pacing, the fixture's flash and the DMX channels read from the simulator's dump.
#include "FixtureImage.h"
#include "ScriptedDialogs.h"
#include "SimProcess.h"
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "config/Catalogue.h"
#include "config/SettingsFile.h"
#include "dmx/ui/TFProgOverDMX.h"
#include "dmx/ui/TF_FaderPult.h"
#include "formats/RWFiles.h"
#include "port/backends/PortStack.h"
#include "session/AppState.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>

namespace vortan {
namespace {

// Runs the program's own windows against a simulator in a separate process and judges the outcome
// by the files that process leaves when it ends. A test starts the simulator and, for programming,
// lets UseImage save an image and settings that name it; RunProgram then builds the whole program,
// opens one window and acts inside it. Dumped comes last, since it stops the simulator before
// reading, and Flash supplies the contents to compare with. Folder is built from Dir's path, so
// Dir must stay declared before it.
class DmxSimEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(DumpDir.isValid());
    }

    // The simulated box with an ATmega32 fixture on COM1 of the program folder.
    void StartSim(const std::vector<std::string>& Extra = {}) {
        std::vector<std::string> Args = {"--com",         "1",      "--folder", Folder.Dir.string(),
                                         "--baud",        "115200", "--dump",   DumpDir.path().toStdString(),
                                         "--fixture-cpu", "23"};
        Args.insert(Args.end(), Extra.begin(), Extra.end());
        ASSERT_TRUE(Sim.Start(VORTAN_SIM_EXE, Args));
    }
    // The settings name an image of Size bytes for fixtures of type 7 with version Version.
    void UseImage(std::size_t Size, uint8_t Version) {
        // Flash builds its expectation from this same Img, so UseImage must run before it.
        Img = test::FixtureImage(Size, 7, Version, ATMEGA32);
        const std::string File = Dir.filePath("fixture.bin").toStdString();
        test::WriteImage(File, Img);
        Settings S;
        LoadDefaultData(S, Folder);
        S.AktFileName = File;
        S.FileFormat = BinFile;
        S.ProzTyp = ATMEGA32;
        ASSERT_TRUE(SaveDefaultData(S, Folder));
    }
    // Starts the program, triggers Item and runs Inside while its window is shown.
    void RunProgram(const char* Item, const std::function<void(AppWindows&)>& Inside) {
        // Each object is built on the ones above it, so they are destroyed in reverse. The port
        // stack is gone when this method returns, before Dumped stops the simulator.
        PortStack Port(Folder, nullptr);
        AppState State(Folder, Port.Com, Dir.filePath("kq.txt").toStdString());
        ScriptedDialogs Dlg;
        AppWindows Win(State, Dlg);
        QTimer Once;
        Once.setSingleShot(true);
        QObject::connect(&Once, &QTimer::timeout, [&] { Inside(Win); });
        // trigger() blocks while the window is shown, so the timer is armed first and fires from
        // the window's event loop. Inside must close the window, or trigger() does not return.
        Once.start(0);
        Win.FMain->findChild<QAction*>(Item)->trigger();
        EXPECT_TRUE(Dlg.Log.empty());
    }
    // One programming run from the window; its wall-clock seconds.
    double Program(bool SameVersion, bool Cancel, DmxRunEnd Expect) {
        double Seconds = 0;
        RunProgram("ProgOverDMX", [&](AppWindows& Win) {
            TFProgOverDMX& W = *Win.FProgOverDMX;
            W.CB_VProg->setChecked(SameVersion);
            // The start button's click() returns when the run has ended, so the cancel click is
            // queued beforehand and lands when the run lets events through.
            if (Cancel) QTimer::singleShot(0, &W, [&W] { W.BtnCancelProgOvDmx->click(); });
            const auto T0 = std::chrono::steady_clock::now();
            W.BtnProgOvDmx->click();
            Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
            EXPECT_EQ(W.LastEnd, Expect);
            W.BtnBeenden->click();
        });
        return Seconds;
    }
    // Ends the simulator, which writes its dump, and reads one file of it.
    std::vector<uint8_t> Dumped(const char* Name) {
        Sim.Stop();
        std::ifstream In(DumpDir.filePath(Name).toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    }
    std::vector<uint8_t> Flash(std::size_t Bytes) const {
        // Erased flash reads 0xFF: Flash(128) is 128 image bytes and 32640 bytes of 0xFF, Flash(0)
        // a blank chip. Bytes must not exceed Img.size().
        std::vector<uint8_t> F(32768, 0xFF);
        std::copy(Img.begin(), Img.begin() + static_cast<std::ptrdiff_t>(Bytes), F.begin());
        return F;
    }

    QTemporaryDir Dir;
    QTemporaryDir DumpDir;
    ProgramFolder Folder{Dir.path().toStdString()};
    bench::SimProcess Sim;
    std::vector<uint8_t> Img;
};

TEST_F(DmxSimEndToEnd, FixtureTakesA32KiBImageOverWholePages) {
    StartSim();
    // 32768 bytes fill the ATmega32's flash exactly, as 256 pages of 128 bytes.
    UseImage(32768, 2);
    const double Seconds = Program(false, false, DmxRunEnd::Finished);
    std::cout << "fixture update of a 32 KiB image over vortan-sim at 115200 baud: " << Seconds << " s\n";
    RecordProperty("fixture_update_32k_seconds", std::to_string(Seconds));
    EXPECT_EQ(Dumped("fixture-flash.bin"), Flash(Img.size()));
}

TEST_F(DmxSimEndToEnd, CancelAfterTheFirstPageLeavesOnlyThatPage) {
    StartSim();
    UseImage(1024, 2);
    Program(false, true, DmxRunEnd::Cancelled);
    // One page is 128 bytes: the page under way is completed, and the other 896 bytes of the image
    // are not written.
    EXPECT_EQ(Dumped("fixture-flash.bin"), Flash(128));
}

TEST_F(DmxSimEndToEnd, SameVersionIsRefusedAndTheAnyVersionWordOverridesIt) {
    UseImage(256, 2);
    for (const bool SameVersion : {false, true}) {
        SCOPED_TRACE(SameVersion);
        // Dumped ends the simulator in each pass, so each pass needs a new one, with a fixture
        // that already has the image's version 2.
        StartSim({"--fixture-version", "2"});
        // The run ends as Finished even when the fixture refuses the image, so the flash has to
        // tell the two passes apart.
        Program(SameVersion, false, DmxRunEnd::Finished);
        EXPECT_EQ(Dumped("fixture-flash.bin"), SameVersion ? Flash(Img.size()) : Flash(0));
    }
}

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
