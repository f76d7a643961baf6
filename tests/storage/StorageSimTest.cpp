// The storage commands and the viewer as the program runs them: its own port stack, COM1
// mapped to vortan-sim on a pty, the box's storage read back from the simulator's state dump.
#include "ImageFiles.h"
#include "ScriptedDialogs.h"
#include "SimProcess.h"
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "config/PersistFiles.h"
#include "config/SettingsFile.h"
#include "port/backends/PortStack.h"
#include "session/AppState.h"
#include "storage/ui/TFFlashSave.h"
#include "viewer/ui/DumpView.h"
#include "viewer/ui/TShowRom.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace vortan {
namespace {

class StorageSimTest : public ::testing::Test {
  protected:
    QTemporaryDir Dir;
    ProgramFolder Folder{Dir.path().toStdString()};
    std::string DumpDir = Dir.filePath("dump").toStdString();
    bench::SimProcess Sim;
    std::unique_ptr<PortStack> Port;
    std::unique_ptr<AppState> State;
    ScriptedDialogs Dlg;
    std::unique_ptr<AppWindows> Win;
    std::unique_ptr<MemImage> Image;

    // A box with the given options on COM1, the program started on an image file ending at Stop,
    // the main window activated (so the storage code of the box is known).
    void Start(std::vector<std::string> SimArgs, int32_t Stop, int32_t Language = DEUTSCH) {
        const std::string File = Dir.filePath("image.bin").toStdString();
        Image = test::WriteImageFile(File, Stop);
        ASSERT_TRUE(Image);
        Settings S;
        LoadDefaultData(S, Folder);
        S.AktFileName = File;
        S.FileFormat = 0;
        S.Language = Language;
        ASSERT_TRUE(SaveDefaultData(S, Folder));
        std::vector<std::string> Args = {"--com",  "1",     "--folder",   Folder.Dir.string(),
                                         "--dump", DumpDir, "--no-delays"};
        Args.insert(Args.end(), SimArgs.begin(), SimArgs.end());
        ASSERT_TRUE(Sim.Start(VORTAN_SIM_EXE, Args));
        Port = std::make_unique<PortStack>(
            Folder, [this](const std::string& Txt, int32_t Data) { AppendLogFile(Folder, Txt, Data); });
        State = std::make_unique<AppState>(Folder, Port->Com, Dir.filePath("kq.txt").toStdString());
        Win = std::make_unique<AppWindows>(*State, Dlg);
        Main().FormActivate();
    }
    TFMain& Main() { return *Win->FMain; }
    TFFlashSave& FlashSave() { return *Win->FFlashSave; }

    // Ends the simulator, which writes its state, and reads one slot's sector.
    std::vector<uint8_t> StoredSlot(int FlNr) {
        Sim.Stop();
        char Name[16];
        std::snprintf(Name, sizeof Name, "/slot-%02d.bin", FlNr);
        std::ifstream In(DumpDir + Name, std::ios::binary);
        return {std::istreambuf_iterator<char>(In), {}};
    }
    // The slot stream of the loaded image in a sector of SectorSize bytes.
    std::vector<uint8_t> Expected(std::size_t SectorSize) {
        return test::ExpectedSlot(*Image, State->Set, SectorSize);
    }
    std::string LogFile() {
        std::ifstream In(Dir.filePath("LogW.TXT").toStdString());
        return {std::istreambuf_iterator<char>(In), {}};
    }
    std::vector<QString> Shown() const {
        std::vector<QString> T;
        for (const auto& S : Dlg.Log)
            T.push_back(S.Text);
        return T;
    }
};

TEST_F(StorageSimTest, SlotsThreeAndSixteenHoldTheStreamAndTheListNamesThem) {
    Start({}, 5000);
    Main().AVRDatenfrTasteItems[15]->trigger();
    Main().AVRDatenfrTasteItems[2]->trigger();
    EXPECT_TRUE(Dlg.Log.empty()) << Shown().front().toStdString();
    EXPECT_EQ(Main().StatusMsg->text(), "Daten erfolgreich in Programmer uebertragen");
    EXPECT_EQ(Main().AVRDatenfrTasteItems[2]->text(), "P.: 3 --> VORTAN demo / Vers.: 3");
    EXPECT_EQ(Main().AVRDatenfrTasteItems[0]->text(), "P.: 1 --> Frei");
    EXPECT_EQ(State->Set.FileNameAry[0], State->Set.AktFileName) << "quick list";
    State->Set.Language = ENGLISH;
    Main().Mi_LoadFileList->trigger();
    EXPECT_EQ(Main().AVRDatenfrTasteItems[0]->text(), "P.: 1 --> Empty");
    EXPECT_EQ(Main().AVRDatenfrTasteItems[15]->text(), "P.: 16 --> VORTAN demo / Vers.: 3");

    const std::string Log = LogFile();
    EXPECT_NE(Log.find("SendVortan :    16"), std::string::npos);
    EXPECT_NE(Log.find("SendVortan Ende  0"), std::string::npos);
    const std::vector<uint8_t> S3 = StoredSlot(3), S16 = StoredSlot(16);
    ASSERT_FALSE(S3.empty());
    EXPECT_TRUE(S3 == Expected(S3.size()));
    EXPECT_TRUE(S16 == Expected(S16.size()));
}

TEST_F(StorageSimTest, ViewerDumpsTheBoxAndTheFileAndOnlyTheFileOnceTheBoxHasGone) {
    Start({"--target", "23"}, 0x12F);
    TShowRom& V = *Win->ShowRom;
    V.show();
    // A short dump ends the test: the lines read below would not exist.
    const auto Dump = [&](QRadioButton* Rb, int Se) {
        Rb->setChecked(true);
        V.SE_ADR->setValue(Se);
        V.Btn_Einlesen->click();
        return V.RomWin->LineCount();
    };
    ASSERT_EQ(Dump(V.RB1, 2), 19);
    EXPECT_EQ(V.RomWin->Line(3).left(14), "  000200      ");
    ASSERT_EQ(Dump(V.RB2, 1), 19);
    EXPECT_EQ(V.RomWin->Line(1), "  Adresse   VORTAN-RAM Daten");
    EXPECT_EQ(V.RomWin->Line(18).left(12), "  01F0      ");
    // The box's flash (each byte awaited for 30 ms) is dumped on the fake clock (ViewerWindowTest).
    ASSERT_EQ(Dump(V.RB4, 1), 3 + 3);
    char First[8];
    std::snprintf(First, sizeof First, "%02X ", Image->ByteAt(0x120));
    EXPECT_EQ(V.RomWin->Line(5).left(17), QStringLiteral("  000120      ") + First);
    EXPECT_TRUE(Dlg.Log.empty());
    EXPECT_FALSE(Port->Com.CpOpen);
    V.hide();

    // Without a box only the file can be shown.
    Sim.Stop();
    V.show();
    for (QRadioButton* Rb : {V.RB1, V.RB2, V.RB3})
        Dump(Rb, 0);
    EXPECT_EQ(Shown(), std::vector<QString>(3, "Programmer nicht erkannt"));
    EXPECT_EQ(Dump(V.RB4, 0), 3 + 0x13);
}

TEST_F(StorageSimTest, BootloaderBoxIsTheWrongProgrammer) {
    Start({"--start-in-bootloader"}, 3000, ENGLISH);
    Main().AVRDatenfrTasteItems[4]->trigger();
    EXPECT_EQ(Shown(), std::vector<QString>{"Wrong programmer !!!"});
    EXPECT_EQ(Main().StatusMsg->text(), "Wrong programmer !!!");
    const std::vector<uint8_t> S5 = StoredSlot(5);
    EXPECT_TRUE(std::all_of(S5.begin(), S5.end(), [](uint8_t B) { return B == 0xFF; }));
}

TEST_F(StorageSimTest, CancelDuringTheImageLeavesTheSlotUncheckedAndReportsTheError) {
    Start({}, 60000);
    QObject::connect(FlashSave().SendBar, &QProgressBar::valueChanged, [this](int V) {
        if (V == 10) FlashSave().BtnAbbrechen->click();
    });
    Main().AVRDatenfrTasteItems[6]->trigger();
    EXPECT_EQ(Shown(), std::vector<QString>{"Fehler bei Datenuebertragung --> Pos. 7 ist jetzt leer"});
    EXPECT_FALSE(FlashSave().isVisible());
    const std::string Log = LogFile();
    EXPECT_NE(Log.find("SendVortan :    7"), std::string::npos);
    EXPECT_EQ(Log.find("SendVortan Ende"), std::string::npos);
    // The part written before the cancel is erased again, and the list says so.
    const std::vector<uint8_t> S7 = StoredSlot(7);
    EXPECT_TRUE(std::all_of(S7.begin(), S7.end(), [](uint8_t B) { return B == 0xFF; }));
    EXPECT_EQ(Main().AVRDatenfrTasteItems[6]->text(), "P.: 7 --> Frei");
}

TEST_F(StorageSimTest, ChecksumFaultsRecoveredWithinFiveAttempts) {
    Start({"--wrong-echo", "5:4"}, 4000);
    Main().AVRDatenfrTasteItems[1]->trigger();
    EXPECT_TRUE(Dlg.Log.empty());
    EXPECT_EQ(Main().StatusMsg->text(), "Daten erfolgreich in Programmer uebertragen");
    const std::vector<uint8_t> S2 = StoredSlot(2);
    EXPECT_TRUE(S2 == Expected(S2.size()));
}

TEST_F(StorageSimTest, FifthChecksumFaultFailsTheTransfer) {
    Start({"--wrong-echo", "5:5"}, 4000);
    Main().AVRDatenfrTasteItems[1]->trigger();
    EXPECT_EQ(Shown(), std::vector<QString>{"Fehler bei Datenuebertragung --> Pos. 2 ist jetzt leer"});
    const std::string Log = LogFile();
    std::size_t Lines = 0;
    for (std::size_t P = Log.find("Prüfsumme Ist"); P != std::string::npos;
         P = Log.find("Prüfsumme Ist", P + 1))
        ++Lines;
    EXPECT_EQ(Lines, 5u);
}

} // namespace
} // namespace vortan
