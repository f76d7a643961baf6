// The storage commands of the main window and the progress window on the in-process box: the
// size limits of both storage codes, erase with cancel, refusals, the no-data path and a slot
// list that breaks off.
#include "AppFixture.h"
#include "ImageFiles.h"
#include "protocol/LinkSession.h"
#include "storage/ui/TFFlashSave.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vortan {
namespace {

class StorageWindowTest : public AppFixture {
  protected:
    void StartWithBox(const sim::SimOptions& O = {}) {
        BoxPresent = true;
        Start(O);
    }
    TFFlashSave& FlashSave() { return *Win->FFlashSave; }
    bool BoxGot(uint8_t Cmd) {
        const auto& R = Box->Box().Received();
        return std::find(R.begin(), R.end(), Cmd) != R.end();
    }
    std::vector<QString> Shown() const {
        std::vector<QString> T;
        for (const auto& S : Dlg.Log)
            T.push_back(S.Text);
        return T;
    }
};

TEST_F(StorageWindowTest, SizeLimitsOfBothStorageCodes) {
    struct Case {
        int32_t Code;
        int32_t Stop;
        bool Fits;
    };
    for (const Case& C : {Case{38, 130000, true}, Case{38, 130001, false}, Case{40, 523000, true}}) {
        SCOPED_TRACE(C.Stop);
        const auto Image = test::WriteImageFile(Path("image.bin"), C.Stop);
        ASSERT_TRUE(Image);
        StoreSettings([&](Settings& S) {
            S.AktFileName = Path("image.bin");
            S.FileFormat = 0;
        });
        sim::SimOptions O;
        O.StorageCode = C.Code;
        Dlg.Log.clear();
        StartWithBox(O);
        // The activation asks the box for its storage code.
        Main().FormActivate();
        Main().AVRDatenfrTasteItems[0]->trigger();
        if (C.Fits) {
            EXPECT_TRUE(Dlg.Log.empty());
            const std::vector<uint8_t>& S1 = Box->Box().Storage().Sector(0);
            EXPECT_TRUE(S1 == test::ExpectedSlot(*Image, State->Set, S1.size()));
        } else {
            EXPECT_EQ(Shown(), std::vector<QString>{"Speicherbedarf zu gross (max. 130 KByte)"});
        }
    }
}

TEST_F(StorageWindowTest, EraseAllWithCancelDuringSlotFive) {
    StartWithBox();
    for (int S = 0; S < SLOT_COUNT; ++S)
        Box->Box().Storage().Sector(S)[7] = 0;
    // The click made while slot 5 is erased is delivered with the events before slot 6.
    QObject::connect(FlashSave().SendBar, &QProgressBar::valueChanged, [this](int V) {
        if (V == 6 * 16) FlashSave().BtnAbbrechen->click();
    });
    Dlg.Answers = {true};
    Main().MI_DelProgFlash->trigger();
    for (int S = 0; S < SLOT_COUNT; ++S)
        EXPECT_EQ(Box->Box().Storage().Sector(S)[7], S < 5 ? 0xFF : 0) << "slot " << S + 1;
    EXPECT_EQ(FlashSave().SendBar->value(), 256);
    EXPECT_EQ(Caption(FlashSave(), "LDiP"), "Vortan-Speicher loeschen");
    EXPECT_FALSE(FlashSave().isVisible());
    EXPECT_EQ(Shown(), std::vector<QString>{"Sind Sie sicher ?"});
    EXPECT_FALSE(Com->CpOpen);
}

TEST_F(StorageWindowTest, EraseIsAskedForAndRefusedOnABootloaderBox) {
    struct Case {
        const char* Name;
        bool Present, Bootloader, Yes;
        std::vector<QString> Shown;
    };
    const Case CASES[] = {
        {"no box", false, false, true, {"No connection to the programmer --> check the COM port"}},
        {"answered No", true, false, false, {"Are you sure ?"}},
        {"bootloader", true, true, true, {"Are you sure ?", "Function only for Vortan"}},
    };
    for (const Case& C : CASES) {
        SCOPED_TRACE(C.Name);
        StoreSettings([](Settings& S) { S.Language = ENGLISH; });
        sim::SimOptions O;
        O.StartInBootloader = C.Bootloader;
        BoxPresent = C.Present;
        Start(O);
        Dlg.Log.clear();
        Dlg.Answers = {C.Yes};
        Main().MI_DelProgFlash->trigger();
        EXPECT_EQ(Shown(), C.Shown);
        EXPECT_FALSE(BoxGot(0xD5));
    }
}

TEST_F(StorageWindowTest, ImageOfFiveBytesOrLessNeverShowsTheWindow) {
    ASSERT_TRUE(test::WriteImageFile(Path("tiny.bin"), 0x60));
    // Cut to six bytes: addresses 0 .. 5.
    std::filesystem::resize_file(Path("tiny.bin"), 6);
    StoreSettings([this](Settings& S) {
        S.AktFileName = Path("tiny.bin");
        S.FileFormat = 0;
    });
    StartWithBox();
    Main().AVRDatenfrTasteItems[0]->trigger();
    EXPECT_EQ(Shown(), (std::vector<QString>{"Keine Daten im Speicher --> Datei öffnen",
                                             "Fehler bei Datenuebertragung"}));
    EXPECT_EQ(Main().StatusMsg->text(), "Fehler bei Datenuebertragung");
    EXPECT_EQ(FlashSave().LStatus->text(), "") << "the window was never set up";
    EXPECT_FALSE(BoxGot(0xD5));
}

TEST_F(StorageWindowTest, SizeIsCheckedAgainstTheStorageTheBoxReportsBeforeTheSlotIsTouched) {
    ASSERT_TRUE(test::WriteImageFile(Path("big.bin"), 130001));
    StoreSettings([this](Settings& S) {
        S.AktFileName = Path("big.bin");
        S.FileFormat = 0;
    });
    sim::SimOptions O;
    O.StorageCode = 38;
    StartWithBox(O);
    Main().FormActivate();
    Box->Box().ClearReceived();
    Dlg.Log.clear();
    Main().AVRDatenfrTasteItems[1]->trigger();
    EXPECT_EQ(Shown(), std::vector<QString>{"Speicherbedarf zu gross (max. 130 KByte)"});
    EXPECT_FALSE(BoxGot(0xD5)) << "no storage command";
}

TEST_F(StorageWindowTest, SlotListThatBreaksOffChangesNoCaption) {
    StartWithBox();
    {
        LinkSession Link(State->Prog, LinkSession::Identify::Yes);
        ASSERT_TRUE(Link.Ready());
    }
    const auto Handshake = static_cast<int64_t>(Box->Box().Received().size());
    sim::SimOptions O;
    O.Faults.SilentAfterBytes = Handshake + 2 * 5; // silent from the sixth entry on
    StartWithBox(O);
    Main().Mi_LoadFileList->trigger();
    EXPECT_EQ(Shown(), std::vector<QString>{"Fehler in Routine : ReadFileListFromVortan"});
    EXPECT_EQ(Main().AVRDatenfrTasteItems[0]->text(), "Prog.-Daten in Pos. 1 speichern");
    EXPECT_FALSE(Com->CpOpen);
}

} // namespace
} // namespace vortan
