// The menu's slot transfer without windows: what it shows, in which order, and what the box
// holds afterwards, on the simulated box.
#include "ImageFiles.h"
#include "SimBox.h"
#include "TempDir.h"
#include "storage/SlotTransfer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vortan {
namespace {

using test::ProgressRecorder;
using test::SimBox;

// Every call as one line, so that a table can say what the user sees.
class RecordingView final : public SlotTransferView {
  public:
    Progress& Window() override { return Steps; }
    void ShowWindow(const std::string& Title, const std::string&) override { Say("window " + Title); }
    void HideWindow() override { Say("hide"); }
    void WindowLanguage() override { Say("window language"); }
    void ErrorBox(const std::string& Text) override { Say("error " + Text); }
    void PlainBox(const std::string& Text) override { Say("box " + Text); }
    void MainStatus(const std::string& Text) override { Say("status " + Text); }
    void RefreshInfo() override { Say("refresh"); }
    void ReloadSlotList(LinkSession& Link) override { Say(Link.Owned() ? "list" : "list without the link"); }

    std::vector<std::string> Calls;
    ProgressRecorder Steps;

  private:
    void Say(std::string Line) { Calls.push_back(std::move(Line)); }
};

struct Case {
    const char* Name;
    int32_t Stop;        // highest address of the file; -1: no file
    bool Bootloader;     // the box answers from its bootloader
    int64_t WrongEchoes; // block writes from the third on with a wrong checksum echo
    std::vector<std::string> Calls;
    bool SlotWritten;
};

class MenuTransfer : public TempDirTest, public ::testing::WithParamInterface<Case> {};

TEST_P(MenuTransfer, ShowsWhatHappenedAndTheSlotHoldsTheImageOnlyAfterTheBoxCheck) {
    const Case& C = GetParam();
    sim::SimOptions O;
    O.StartInBootloader = C.Bootloader;
    if (C.WrongEchoes > 0) {
        O.Faults.WrongEchoFrom = 3;
        O.Faults.WrongEchoCount = C.WrongEchoes;
    }
    SimBox B(O);
    B.Box().Storage().Sector(2)[40] = 0x33; // a byte an erase or a write would change
    if (C.Stop >= 0) {
        ASSERT_NE(test::WriteImageFile(Path("image.bin"), C.Stop), nullptr);
    }
    B.S.AktFileName = Path("image.bin");
    B.S.FileFormat = 0;
    MemImage Mem;
    const ProgramFolder Folder{Dir};
    B.P.TestProgrammerReady();

    RecordingView V;
    const bool Ok = DatenInFlashSenden(*B.Session, SlotJob{Mem, B.S, Folder}, 3, V);
    EXPECT_EQ(Ok, C.SlotWritten);
    EXPECT_EQ(V.Calls, C.Calls);
    EXPECT_EQ(B.Box().Storage().Sector(2)[40] != 0x33, C.SlotWritten || C.WrongEchoes > 0);
    EXPECT_EQ(B.S.FileNameAry[0] == B.S.AktFileName, C.SlotWritten) << "the quick list takes the file";
}

const std::vector<std::string> WRITTEN = {"refresh",
                                          "window Daten in Programmer übertragen",
                                          "hide",
                                          "list",
                                          "status Daten erfolgreich in Programmer uebertragen",
                                          "window language"};
const std::vector<std::string> FAILED = {"refresh",
                                         "window Daten in Programmer übertragen",
                                         "hide",
                                         "status Fehler bei Datenuebertragung",
                                         "error Fehler bei Datenuebertragung",
                                         "window language"};

INSTANTIATE_TEST_SUITE_P(
    Runs, MenuTransfer,
    ::testing::Values(Case{"Written", 3000, false, 0, WRITTEN, true},
                      Case{"BoxCheckFailsAfterFiveWrongEchoes", 3000, false, 5, FAILED, false},
                      Case{"BoxInItsBootloader",
                           3000,
                           true,
                           0,
                           {"refresh", "error Falscher Programmer !!!", "status Falscher Programmer !!!"},
                           false},
                      Case{"ImageOfFiveBytes",
                           5,
                           false,
                           0,
                           {"refresh", "error Keine Daten im Speicher --> Datei öffnen",
                            "status Fehler bei Datenuebertragung", "error Fehler bei Datenuebertragung",
                            "window language"},
                           false}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST(SlotFits, TheLastHandshakesStorageCodeLimitsTheImage) {
    MemImage Mem;
    Settings S;
    const ProgramFolder Folder{"no-such-folder"};
    RecordingView V;
    S.FlashCode = 38;
    Mem.MemStopAdr = 130001;
    EXPECT_FALSE(SlotFits(SlotJob{Mem, S, Folder}, V));
    S.Language = ENGLISH;
    S.FlashCode = 40;
    Mem.MemStopAdr = 600000;
    EXPECT_FALSE(SlotFits(SlotJob{Mem, S, Folder}, V));
    Mem.MemStopAdr = 5000;
    EXPECT_TRUE(SlotFits(SlotJob{Mem, S, Folder}, V));
    EXPECT_EQ(V.Calls, (std::vector<std::string>{"error Speicherbedarf zu gross (max. 130 KByte)",
                                                 "error Storage requirements too big (max. 523 KByte)"}));
}

} // namespace
} // namespace vortan
