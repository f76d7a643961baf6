// The box firmware update as the program runs it: its own port stack, COM1 mapped to
// vortan-sim on a pty, the firmware chosen as an Intel HEX file.
#include "ScriptedDialogs.h"
#include "SimProcess.h"
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "port/backends/PortStack.h"
#include "session/AppState.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace vortan {
namespace {

// Reply bytes before the second page's answer: handshake (4), programming mode (4 + 1), the
// bootloader check of the command and of the update (2), page size (1), erase (1), first page (1).
constexpr int SECOND_PAGE_REPLY = 15;

class UpdateOverPty : public ::testing::Test {
  protected:
    QTemporaryDir Dir;
    ProgramFolder Folder{Dir.path().toStdString()};
    bench::SimProcess Sim;

    // Firmware of Size bytes with a type-7 descriptor of version Version at 0x200, as Intel HEX
    // written by srec_cat.
    QString Firmware(int Size, int Version) {
        std::string Bin(static_cast<std::size_t>(Size), '\0');
        for (int A = 0; A < Size; ++A)
            Bin[std::size_t(A)] = static_cast<char>(A & 0xFF);
        const unsigned char Desc[] = {0,  0,    3,    10,   16,   4,
                                      0,  0,    0xA5, 0x55, 0x07, static_cast<unsigned char>(Version),
                                      25, 0xFF, 0xC8, 0xFF, 'N',  0};
        Bin.replace(0x1F8, sizeof Desc, reinterpret_cast<const char*>(Desc), sizeof Desc);
        const std::string BinFile = Dir.filePath("fw.bin").toStdString();
        const std::string HexFile = Dir.filePath("fw.hex").toStdString();
        std::ofstream(BinFile, std::ios::binary) << Bin;
        const std::string Cmd = "srec_cat " + BinFile + " -binary -o " + HexFile + " -intel";
        EXPECT_EQ(std::system(Cmd.c_str()), 0);
        return QString::fromStdString(HexFile);
    }

    // Runs the menu command and then asks the box who it is (Typ); returns its firmware version.
    int32_t UpdateThenHandshake(ScriptedDialogs& Dlg, QString& Status, int32_t Typ = VORTAN_ID) {
        PortStack Port(Folder, nullptr);
        AppState State(Folder, Port.Com, Dir.filePath("kq.txt").toStdString());
        AppWindows Win(State, Dlg);
        QElapsedTimer T;
        T.start();
        Win.FMain->findChild<QAction*>("MI_Vortan2Update")->trigger();
        std::printf("update took %lld ms\n", static_cast<long long>(T.elapsed()));
        Status = Win.FMain->StatusMsg->text();
        EXPECT_FALSE(Port.Com.CpOpen);
        Port.Com.OpenCom(1, 115200);
        EXPECT_TRUE(State.Prog.TestProgrammerReady());
        EXPECT_EQ(State.Set.ProgrTyp, Typ);
        Port.Com.CloseCom();
        return State.Set.PgVers;
    }
};

TEST_F(UpdateOverPty, NewFirmwareRunsAndTheHandshakeReportsItsVersion) {
    ASSERT_TRUE(
        Sim.Start(VORTAN_SIM_EXE, {"--firmware", "30", "--com", "1", "--folder", Folder.Dir.string()}));
    ScriptedDialogs Dlg;
    Dlg.Files.push_back(Firmware(1000, 31));
    QString Status;
    EXPECT_EQ(UpdateThenHandshake(Dlg, Status), 31);
    EXPECT_EQ(Status, "Update OK !");
    ASSERT_EQ(Dlg.Log.size(), 1u); // the file dialog, no message
}

TEST_F(UpdateOverPty, RefusedPageReportsCode3AndLeavesTheBoxInItsBootloader) {
    ASSERT_TRUE(
        Sim.Start(VORTAN_SIM_EXE, {"--firmware", "30", "--drop-reply", std::to_string(SECOND_PAGE_REPLY),
                                   "--com", "1", "--folder", Folder.Dir.string()}));
    ScriptedDialogs Dlg;
    Dlg.Files.push_back(Firmware(1000, 31));
    QString Status;
    // Only the first page was written, so the box must not start it: the handshake finds the
    // bootloader, which reports no versions.
    EXPECT_EQ(UpdateThenHandshake(Dlg, Status, VORTAN_BL), 0);
    const QString Incomplete =
        QStringLiteral("Update unvollständig: der VORTAN bleibt im Bootloader – Update wiederholen");
    EXPECT_EQ(Status, Incomplete);
    ASSERT_EQ(Dlg.Log.size(), 3u);
    EXPECT_EQ(Dlg.Log[1].Icon, MsgIcon::None);
    EXPECT_EQ(Dlg.Log[1].Text, "Fehler bei der Programmierung des VORTAN");
    EXPECT_EQ(Dlg.Log[2].Icon, MsgIcon::Error);
    EXPECT_EQ(Dlg.Log[2].Text, Incomplete);
}

} // namespace
} // namespace vortan
