#pragma once
// The real windows on the offscreen platform, talking to vortan-sim over a pty through the
// production serial device: COM1 in the program folder's ComPorts.txt is the simulator.

#include "ScriptedDialogs.h"
#include "SimProcess.h"
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "formats/RWFiles.h"
#include "port/backends/PortStack.h"
#include "programming/ui/DeviceCommands.h"
#include "programming/ui/TFReadAvr.h"
#include "programming/ui/TProgAvr.h"
#include "programming/ui/TVerifyAvr.h"
#include "session/AppState.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace vortan::test {

class SimWindows : public ::testing::Test {
  protected:
    // Starts the simulator with Args (none: no box on COM1) and the application on top.
    void Start(std::vector<std::string> Args) {
        if (!Args.empty()) {
            for (const char* A : {"--com", "1", "--no-delays", "--folder"})
                Args.emplace_back(A);
            Args.push_back(Folder.Dir.string());
            Args.emplace_back("--dump");
            Args.push_back(DumpDir());
            ASSERT_TRUE(Sim.Start(VORTAN_SIM_EXE, Args));
        } else {
            std::ofstream(Folder.File("ComPorts.txt"))
                << "COM1=" << Folder.File("no-such-tty").string() << "\n";
        }
        Port = std::make_unique<PortStack>(Folder, nullptr);
        State = std::make_unique<AppState>(Folder, Port->Com, Folder.File("kq.txt").string());
        Win = std::make_unique<AppWindows>(*State, Dlg);
    }
    void TearDown() override {
        Win.reset();
        Sim.Stop();
    }

    // A binary object file of Count bytes as the current file, loaded, for processor Proz.
    void LoadImage(int32_t Proz, int32_t Count) {
        std::string Bytes;
        for (int32_t A = 0; A < Count; ++A)
            Bytes.push_back(static_cast<char>((A * 13 + 1) & 0xFF));
        LoadFileBytes(Proz, Bytes);
    }
    void LoadFileBytes(int32_t Proz, const std::string& Bytes) {
        Image = Bytes;
        const std::string Name = Folder.File("image.bin").string();
        std::ofstream(Name, std::ios::binary) << Bytes;
        Settings& S = State->Set;
        S.AktFileName = Name;
        S.FileFormat = 0;
        S.ProzTyp = Proz;
        S.FuseLow = 0xE4;
        S.FuseHigh = 0xD1;
        S.FuseExt = 0xFD;
        ASSERT_EQ(LoadFile(State->Mem, Name, 0, S.Language), "");
    }

    // Runs a menu item whose window comes up modally; Script acts in it and closes it.
    template <typename F> void WithModal(QAction* Item, F Script) {
        QTimer::singleShot(0, Script);
        Item->trigger();
    }
    // Program through the menu with the window's choices set by Choose.
    template <typename F> void Program(F Choose) {
        TProgAvr& W = *Win->ProgAvr;
        WithModal(Win->Device->Programmieren2, [&] {
            Choose(W);
            W.BtnProgAvr->click();
            W.BtnBeenden->click();
        });
    }
    QString Verify() {
        TVerifyAvr& W = *Win->VerifyAvr;
        WithModal(Win->Device->Prfen1, [&] {
            W.StartVerify->click();
            W.BtnOK->click();
        });
        return W.LInfo->text();
    }

    // The target's state as the simulator writes it when it ends.
    std::string DumpDir() const { return Folder.File("dump").string(); }
    std::string TargetFlash() {
        Sim.Stop();
        std::ifstream In(Folder.File("dump") / "target-flash.bin", std::ios::binary);
        return {std::istreambuf_iterator<char>(In), {}};
    }
    std::string TargetFuses() {
        Sim.Stop();
        std::ifstream In(Folder.File("dump") / "target-fuses.txt");
        return {std::istreambuf_iterator<char>(In), {}};
    }

    QTemporaryDir Dir;
    ProgramFolder Folder{Dir.path().toStdString()};
    bench::SimProcess Sim;
    std::unique_ptr<PortStack> Port;
    std::unique_ptr<AppState> State;
    ScriptedDialogs Dlg;
    std::unique_ptr<AppWindows> Win;
    std::string Image;
};

} // namespace vortan::test
