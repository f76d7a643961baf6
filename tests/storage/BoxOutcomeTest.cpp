// The box's own conversations (fixture update, erase of all slots, slot transfer, firmware
// update, viewer) report success only on the box's evidence and say where they stopped. Each
// row runs against the in-process simulated box and checks what the user reads and what stays
// behind: slots, box mode, fixture, dump lines.
#include "ImageFiles.h"
#include "SimBox.h"
#include "WrappedDevice.h"
#include "config/Catalogue.h"
#include "dmx/FixtureImage.h"
#include "dmx/UProgOverDmx.h"
#include "formats/RWFiles.h"
#include "storage/FlSave.h"
#include "storage/SlotList.h"
#include "storage/SlotTransfer.h"
#include "update/BoxUpdate.h"
#include "update/UVortan2Update.h"
#include "viewer/ShRom.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vortan {
namespace {

using test::ProgressRecorder;
using test::SimBox;

// What a row's run leaves: the text the user reads last, and the state that stays.
struct Seen {
    std::string Shown;
    std::string Remains;
};

// Rows run as processes side by side: each gets files of its own.
std::filesystem::path ScratchFile(const std::string& What) {
    return std::filesystem::temp_directory_path() /
           ("vortan-box-outcome-" + What + "-" + std::to_string(::getpid()) + ".bin");
}

// One character per slot: '#' holds data, '.' is empty.
std::string Slots(SimBox& B) {
    std::string M;
    for (int S = 0; S < SLOT_COUNT; ++S) {
        const auto& Sec = B.Box().Storage().Sector(S);
        M += std::all_of(Sec.begin(), Sec.end(), [](uint8_t X) { return X == 0xFF; }) ? '.' : '#';
    }
    return M;
}

// A link that passes everything to the box except the tunnel buffer's level, which never comes.
class NoLevel final : public WrappedDevice {
  public:
    using WrappedDevice::WrappedDevice;
    bool Write(const uint8_t* Data, std::size_t Count) override {
        AskedLevel = Count > 0 && Data[Count - 1] == 0xC7;
        return AskedLevel || Inner.Write(Data, Count);
    }
    int32_t ReadByte(int32_t TimeoutMs) override { return AskedLevel ? -1 : Inner.ReadByte(TimeoutMs); }

  private:
    bool AskedLevel = false;
};

struct DmxRecorder final : DmxProgress {
    void Status(const std::string& Text, bool) override { Last = Text; }
    void Range(int32_t, int32_t) override {}
    void Position(int32_t) override {}
    void ProcessEvents() override {}
    bool CancelRequested() override { return false; }
    void BufferLevel(int32_t) override {}
    void ImageLoaded() override {}
    std::string Last;
};

// A fixture update of a 600-byte image to an ATmega32 fixture of type 7. NoLevelReply: the link keeps
// the tunnel buffer's level from the program. Heard: what the box received.
Seen FixtureUpdate(const sim::SimOptions& Box, bool NoLevelReply, std::vector<uint8_t>* Heard = nullptr) {
    FakeClock Clk;
    sim::SimOptions O = Box;
    O.FixtureCpu = ATMEGA32;
    sim::SimLink Link(Clk, O);
    NoLevel Silent(Link);
    test::PortRig Rig(Clk, NoLevelReply ? static_cast<SerialDevice&>(Silent) : Link);
    Settings& S = Rig.S;
    Progrout& P = Rig.P;
    LinkSession Session(P);
    const auto File = ScratchFile("fixture");
    test::WriteImage(File.string(), test::FixtureImage(600, 7, 2, ATMEGA32));
    S.AktFileName = File.string();
    S.FileFormat = BinFile;
    S.ProzTyp = ATMEGA32;
    MemImage Mem;
    Mem.InitMemRout();
    DmxRecorder Rec;
    const DmxRunEnd End = UProgOverDmx(Session, Mem, S).Run(false, Rec);
    std::filesystem::remove(File);
    const auto& R = Link.Box().Received();
    if (Heard) *Heard = R;
    const std::vector<uint8_t> StopPattern{236, 5, 236, 11};
    const bool Stopped = std::search(R.begin(), R.end(), StopPattern.begin(), StopPattern.end()) != R.end();
    return {Rec.Last, "end " + std::to_string(static_cast<int>(End)) + ", pages " +
                          std::to_string(Link.Box().Fixture().PagesProgrammed()) +
                          (Stopped ? ", stop pattern sent" : ", no stop pattern")};
}

Seen FixtureUpdateWithoutBufferLevel() {
    return FixtureUpdate({}, true);
}

// The box hears the whole update, the start byte included, and is gone before the closing
// handshake: the DMX line cannot tell, so only the box's silence shows it.
Seen FixtureUpdateWhoseBoxIsGoneAtTheEnd() {
    std::vector<uint8_t> Heard;
    FixtureUpdate({}, false, &Heard);
    const std::vector<uint8_t> Handshake{0xC0, 0xC0, 0xC0, 0xC0, 0xAA, 0x55, 0x5A, 0xA5};
    const auto Closing = std::find_end(Heard.begin(), Heard.end(), Handshake.begin(), Handshake.end());
    sim::SimOptions O;
    O.Faults.VanishAfterBytes = Closing - Heard.begin();
    return FixtureUpdate(O, false);
}

// Fixtures that take nothing and cannot say so: one of another device type, one that already
// runs the image's version.
Seen FixtureUpdateToAnotherType() {
    sim::SimOptions O;
    O.FixtureType = 9;
    return FixtureUpdate(O, false);
}

Seen FixtureUpdateToTheSameVersion() {
    sim::SimOptions O;
    O.FixtureVersion = 2;
    return FixtureUpdate(O, false);
}

Seen EraseAll(const sim::SimOptions& O) {
    SimBox B(O);
    for (int S = 0; S < SLOT_COUNT; ++S)
        B.Box().Storage().Sector(S)[7] = 0x12;
    EXPECT_TRUE(B.P.TestProgrammerReady());
    ProgressRecorder Rec;
    const int32_t Stopped = EraseAllSlots(*B.Session, Rec, ENGLISH);
    return {Rec.Errors.empty() ? "" : Rec.Errors.back(),
            "stopped at " + std::to_string(Stopped) + ": " + Slots(B)};
}

Seen EraseAllWithALostReply() {
    sim::SimOptions O;
    // Handshake 4 replies, then two per slot: the erase reply of slot 3.
    O.Faults.DropReplyN = 4 + 2 * 2 + 1;
    return EraseAll(O);
}

Seen EraseAllWithAChangedSectorByte() {
    sim::SimOptions O;
    // Handshake 15 bytes, then four per slot (select, sector, erase, reset): slot 3's sector
    // byte arrives as 3, so slot 4 is erased in its place and the box confirms that.
    O.Faults.CorruptHostByteN = 15 + 4 * 2 + 2;
    return EraseAll(O);
}

// The transfer as the user meets it: the last message, and the slot list read on the link.
class TransferUser final : public SlotTransferView {
  public:
    explicit TransferUser(Settings& S) : S(S) {}
    Progress& Window() override { return Steps; }
    void ShowWindow(const std::string&, const std::string&) override {}
    void HideWindow() override {}
    void WindowLanguage() override {}
    void ErrorBox(const std::string& Text) override { Last = Text; }
    void PlainBox(const std::string& Text) override { Last = Text; }
    void MainStatus(const std::string&) override {}
    void RefreshInfo() override {}
    void ReloadSlotList(LinkSession& Link) override { LoadSlotCaptions(Link, S); }

    ProgressRecorder Steps;
    std::string Last;

  private:
    Settings& S;
};

// A transfer of the file up to Stop into slot 3, which holds an older image; the box reports
// StorageCode and the user cancels once the bar reaches CancelAt. With SlotFourFull slot 4 holds
// an image too; ChangedHostByte is the byte from the host that arrives changed.
struct TransferSetup {
    int32_t Stop = 30000;
    int32_t StorageCode = 40;
    int32_t CancelAt = -1;
    bool SlotFourFull = false;
    int64_t ChangedHostByte = 0;
};

Seen SlotTransfer(const TransferSetup& T, std::vector<uint8_t>* Heard = nullptr) {
    sim::SimOptions O;
    O.StorageCode = T.StorageCode;
    O.Faults.CorruptHostByteN = T.ChangedHostByte;
    SimBox B(O);
    B.Box().Storage().Sector(2)[40] = 0x33;
    auto& Four = B.Box().Storage().Sector(3);
    if (T.SlotFourFull) std::copy_n("\x10\x00\x00\x00\xE1\xD9\xFF\x14\x05\x00\x7F\x07\x00", 13, Four.begin());
    const auto FourBefore = Four;
    const std::string File = ScratchFile("slot").string();
    const auto Dir = std::filesystem::path(File).parent_path();
    EXPECT_NE(test::WriteImageFile(File, T.Stop), nullptr);
    B.S.AktFileName = File;
    B.S.FileFormat = BinFile;
    B.S.FlashCode = 40; // what an earlier handshake may have left
    EXPECT_TRUE(B.P.TestProgrammerReady());
    MemImage Mem;
    const ProgramFolder Folder{Dir};
    TransferUser V(B.S);
    V.Steps.OnEvents = [&T](ProgressRecorder& R) {
        R.Cancel = R.Cancel || (!R.Positions.empty() && R.Positions.back() == T.CancelAt);
    };
    const bool Ok = DatenInFlashSenden(*B.Session, SlotJob{Mem, B.S, Folder}, 3, V);
    std::filesystem::remove(File);
    if (Heard) *Heard = B.Box().Received();
    if (T.SlotFourFull)
        return {Ok ? "done" : V.Last, Slots(B) + (Four == FourBefore ? ", slot 4 kept" : ", slot 4 changed")};
    const std::string& Caption = B.S.FlNmRecAry[2].FN;
    return {V.Last, (Caption.empty() ? "" : Caption + ", ") + Slots(B)};
}

Seen CancelledSlotTransfer() {
    return SlotTransfer({.Stop = 30000, .StorageCode = 40, .CancelAt = 20});
}

Seen SlotTransferTooBigForTheReportedStorage() {
    return SlotTransfer({.Stop = 130001, .StorageCode = 38});
}

// Slot 3's sector byte in the select before the erase (Then = 0xD5) or before the first block
// (Then = 0xE7) arrives as 4's: the box erases or writes slot 4 and confirms it.
Seen SlotTransferWhoseSectorByteChanges(uint8_t Then) {
    std::vector<uint8_t> Heard;
    TransferSetup T{.SlotFourFull = true};
    SlotTransfer(T, &Heard);
    for (std::size_t I = 0; I + 2 < Heard.size() && T.ChangedHostByte == 0; ++I)
        if (Heard[I] == 0xE4 && Heard[I + 1] == 2 && Heard[I + 2] == Then)
            T.ChangedHostByte = static_cast<int64_t>(I) + 2;
    EXPECT_NE(T.ChangedHostByte, 0);
    return SlotTransfer(T);
}

Seen SlotTransferWhoseEraseHitsSlotFour() {
    return SlotTransferWhoseSectorByteChanges(0xD5);
}

Seen SlotTransferWhoseBlocksLandInSlotFour() {
    return SlotTransferWhoseSectorByteChanges(0xE7);
}

Seen BoxUpdateWithALostPageReply() {
    sim::SimOptions O;
    // The bootloader checks (2), page size, erase, first page: the second page's reply.
    O.Faults.DropReplyN = 6;
    SimBox B(O);
    MemImage Mem;
    Mem.InitMemRout();
    for (int32_t A = 0; A < 1000; ++A)
        Mem.WriteByte(A, A & 0x7F);
    B.P.BootloaderStarten();
    ProgressRecorder Rec;
    Vortan2Update U(*B.Session, Mem, DEUTSCH, Rec);
    EXPECT_TRUE(U.BL_Online());
    const int32_t Code = U.ProgVortan2();
    const UpdateEnd End = U.FinishUpdate(Code);
    EXPECT_TRUE(B.P.TestProgrammerReady());
    return {End == UpdateEnd::StaysInBootloader ? UpdateIncompleteText(DEUTSCH) : "",
            "code " + std::to_string(Code) + ", type " + std::to_string(B.S.ProgrTyp)};
}

// The menu's box update, with Fill as the firmware the user chose; the host byte LostByte does
// not reach the box (0: none). Heard: what the box received.
Seen BoxUpdate(const std::function<void(MemImage&)>& Fill, int64_t LostByte = 0,
               std::vector<uint8_t>* Heard = nullptr) {
    sim::SimOptions O;
    O.Faults.LoseHostByteN = LostByte;
    SimBox B(O);
    MemImage Mem;
    struct Chooser final : BoxUpdateView {
        Chooser(MemImage& Mem, const std::function<void(MemImage&)>& Fill) : Mem(Mem), Fill(Fill) {}
        Progress& Steps() override { return Rec; }
        bool LoadFirmware() override {
            Mem.ClearMem();
            Fill(Mem);
            return true;
        }
        int32_t AroundWrite(const std::function<int32_t()>& Write) override { return Write(); }
        ProgressRecorder Rec;
        MemImage& Mem;
        const std::function<void(MemImage&)>& Fill;
    } View(Mem, Fill);
    const BoxUpdateResult R = RunBoxUpdate(*B.Session, Mem, B.S, View);
    if (Heard) *Heard = B.Box().Received();
    // What the window and the command line end with.
    const std::string Said = R.End == UpdateEnd::AppSilent ? UpdateSilentText(DEUTSCH)
                             : R.Code > 0                  ? UpdateResultText(R.Code, DEUTSCH)
                             : R.Code == UPDATE_OK && R.End == UpdateEnd::AppStarted
                                 ? "Update OK ! Firmware: " + std::to_string(B.S.PgVers)
                                 : "?";
    const bool Answers = B.P.TestProgrammerReady();
    return {Said, "code " + std::to_string(R.Code) + ", " +
                      (Answers ? "type " + std::to_string(B.S.ProgrTyp) : std::string("box silent"))};
}

// 1000 bytes of firmware whose descriptor names version 31.
void Firmware(MemImage& Mem) {
    for (int32_t A = 0; A < 1000; ++A)
        Mem.WriteByte(A, A & 0x7F);
    const int32_t Desc[] = {0, 0, 3, 10, 16, 4, 0, 0, 0xA5, 0x55, 0x07, 31, 25, 0xFF, 0xC8, 0xFF, 'N', 0};
    for (int32_t I = 0; I < int32_t(std::size(Desc)); ++I)
        Mem.WriteByte(0x200 + I, Desc[I]);
}

Seen BoxUpdateOfFirmware() {
    return BoxUpdate(Firmware);
}

// A byte of the last page lost on the way: the bootloader still programs the page and says 6.
Seen BoxUpdateThatLosesAByteOfTheLastPage() {
    std::vector<uint8_t> Heard;
    BoxUpdate(Firmware, 0, &Heard);
    const auto LastPage = std::find(Heard.rbegin(), Heard.rend(), BL_PROG_PAGE);
    const auto Index = static_cast<int64_t>(Heard.rend() - LastPage) - 1;
    return BoxUpdate(Firmware, Index - 2);
}

Seen BoxUpdateWithoutData() {
    return BoxUpdate([](MemImage&) {});
}

Seen BoxUpdateBeyondTheApplicationArea() {
    return BoxUpdate([](MemImage& Mem) {
        Firmware(Mem);
        Mem.WriteByte(120 * 1024, 0x12);
    });
}

Seen CpuFlashDumpWithASilentTarget() {
    sim::SimOptions O;
    // Programming mode and 40 reads answer; the 41st does not.
    O.Faults.SilentTargetAfter = 1 + 40;
    SimBox B(O);
    EXPECT_TRUE(B.P.TestProgrammerReady());
    const BoxDump D = ShowRom(*B.Session, 0, GetProzSizeInByte(ATMEGA16));
    return {D.Error, "lines " + std::to_string(D.Text.Lines.size())};
}

Seen RamDumpWithASilentBox() {
    sim::SimOptions O;
    // The address (4 bytes) and 20 reads reach the box.
    O.Faults.SilentAfterBytes = 4 + 20;
    SimBox B(O);
    int32_t Adr = 0x100;
    const BoxDump D = ShowRam(*B.Session, Adr);
    return {D.Error,
            "lines " + std::to_string(D.Text.Lines.size()) + ", last " + D.Text.Lines.back().substr(0, 8)};
}

struct BoxCase {
    const char* Name;
    std::function<Seen()> Run;
    const char* Shown;
    const char* Remains;
};

class BoxOutcome : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxOutcome, SaysWhereItStoppedAndLeavesThisBehind) {
    const Seen S = GetParam().Run();
    EXPECT_EQ(S.Shown, GetParam().Shown);
    EXPECT_EQ(S.Remains, GetParam().Remains);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BoxOutcome,
    ::testing::Values(
        // 5: no level is no room; the run still ends through the stop pattern.
        BoxCase{"FixtureUpdateEndsWhenTheBufferLevelDoesNotCome", FixtureUpdateWithoutBufferLevel,
                "VORTAN meldet keinen Prog.Buffer-Stand --> Programmierung abgebrochen !",
                "end 3, pages 0, stop pattern sent"},
        BoxCase{"FixtureUpdateWhoseBoxIsGoneAtTheEndIsNotFinished", FixtureUpdateWhoseBoxIsGoneAtTheEnd,
                "VORTAN antwortet nicht mehr --> Start der Main-CPU nicht bestätigt !",
                "end 3, pages 5, stop pattern sent"},
        // The DMX line never answers: the last word says the image went out, no more.
        BoxCase{"FixtureUpdateOfAnotherTypeSaysOnlyThatItSent", FixtureUpdateToAnotherType,
                "Daten gesendet --> die Geräte bestätigen den Empfang nicht",
                "end 5, pages 0, stop pattern sent"},
        BoxCase{"FixtureUpdateOfTheSameVersionSaysOnlyThatItSent", FixtureUpdateToTheSameVersion,
                "Daten gesendet --> die Geräte bestätigen den Empfang nicht",
                "end 5, pages 0, stop pattern sent"},
        // 6: slots 1 and 2 erased, 3 erased but not confirmed, 4 to 16 untouched.
        BoxCase{"EraseAllStopsAtTheFirstUnconfirmedSlot", EraseAllWithALostReply,
                "Erase not confirmed --> stopped at memory 3", "stopped at 3: ...#############"},
        BoxCase{"EraseAllReadsEverySlotBackAndNamesTheOneLeftFull", EraseAllWithAChangedSectorByte,
                "Not empty after erasing: memory 3", "stopped at 3: ..#............."},
        // 7: a cancelled transfer leaves no header that the list or the box's key would take for an image.
        BoxCase{"CancelledSlotTransferLeavesTheSlotEmpty", CancelledSlotTransfer,
                "Fehler bei Datenuebertragung --> Pos. 3 ist jetzt leer", "P.: 3 --> Frei, ................"},
        // 8: the box reports 2 MByte of storage now, whatever an earlier handshake said; the slot keeps its
        // image.
        BoxCase{"SlotSizeIsCheckedAgainstTheStorageTheBoxJustReported",
                SlotTransferTooBigForTheReportedStorage, "Speicherbedarf zu gross (max. 130 KByte)",
                "..#............."},
        // Slot 4 changed under a transfer into slot 3: the message names it, whatever slot 3 holds.
        BoxCase{"SlotTransferThatErasesAnotherSlotNamesIt", SlotTransferWhoseEraseHitsSlotFour,
                "Fehler bei Datenuebertragung --> Pos. 4 veraendert", "..#............., slot 4 changed"},
        BoxCase{"SlotTransferThatWritesIntoAnotherSlotNamesIt", SlotTransferWhoseBlocksLandInSlotFour,
                "Fehler bei Datenuebertragung --> Pos. 3 ist jetzt leer, Pos. 4 veraendert",
                "...#............, slot 4 changed"},
        // 9: half-written firmware is not started: the box answers from its bootloader.
        BoxCase{"BoxUpdateThatFailsAfterTheEraseStaysInTheBootloader", BoxUpdateWithALostPageReply,
                "Update unvollständig: der VORTAN bleibt im Bootloader – Update wiederholen",
                "code 3, type 165"},
        // Only the started firmware's own handshake proves an update; a file without firmware for
        // the box is refused before the erase, and the old firmware starts again.
        BoxCase{"BoxUpdateEndsWithTheNewFirmwaresVersion", BoxUpdateOfFirmware, "Update OK ! Firmware: 31",
                "code 0, type 164"},
        BoxCase{"BoxUpdateWhoseNewFirmwareIsSilentSaysSo", BoxUpdateThatLosesAByteOfTheLastPage,
                "Die neue Firmware antwortet nicht --> Update wiederholen", "code 0, box silent"},
        BoxCase{"BoxUpdateWithoutDataErasesNothing", BoxUpdateWithoutData,
                "Datei enthaelt keine Firmware fuer den VORTAN --> VORTAN nicht veraendert",
                "code 5, type 164"},
        BoxCase{"BoxUpdateBeyondTheApplicationAreaErasesNothing", BoxUpdateBeyondTheApplicationArea,
                "Datei enthaelt keine Firmware fuer den VORTAN --> VORTAN nicht veraendert",
                "code 5, type 164"},
        // 10: the lines read so far stay; nothing is shown for the missing bytes.
        BoxCase{"CpuFlashDumpStopsAtTheFirstMissingByte", CpuFlashDumpWithASilentTarget,
                "Keine Daten erhalten", "lines 5"},
        BoxCase{"RamDumpStopsAtTheFirstMissingByte", RamDumpWithASilentBox, "Keine Daten erhalten",
                "lines 4, last   0100  "}),
    [](const auto& I) { return std::string(I.param.Name); });

} // namespace
} // namespace vortan
