// Programming and the device commands report success only on the box's confirmation, and a
// refused or unknown part leaves the target as it was. Each row is a run against the
// in-process simulated box; it checks what the user reads and what the target holds after it.
#include "ProgFixture.h"
#include "WrappedDevice.h"
#include "programming/Prog.h"
#include "programming/ProgRun.h"
#include "programming/TargetCommands.h"
#include "programming/UReadAvr.h"
#include "programming/Verify.h"
#include "storage/SlotStream.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vortan::test {
namespace {

// The box's command that a row has the box refuse.
enum class Refuse { Nothing, FirstFuseWrite, FuseWrites, Lock, Erase };

// A box that refuses the commands its rule picks: they never reach it, and it answers 21.
class RefusingBox final : public WrappedDevice {
  public:
    RefusingBox(SerialDevice& Inner, Refuse What) : WrappedDevice(Inner), What(What) {}
    bool Write(const uint8_t* Data, std::size_t Count) override {
        if (!Picks(Data, Count)) return Inner.Write(Data, Count);
        ++Refused;
        Nak = true;
        return true;
    }
    int32_t ReadByte(int32_t TimeoutMs) override {
        if (!Nak) return Inner.ReadByte(TimeoutMs);
        Nak = false;
        return BOX_NAK;
    }
    void Purge() override {
        Nak = false;
        Inner.Purge();
    }

  private:
    // Lock and fuse writes are one send each, ending in $F6 and the data byte; the byte after
    // $F1 names the instruction ($E0 lock, $A0/$A8/$A4 fuses).
    bool Picks(const uint8_t* Data, std::size_t Count) const {
        if (What == Refuse::Erase) return Count == 1 && Data[0] == 0xD2;
        if (Count < 4 || Data[0] == 0xF5 || Data[Count - 2] != 0xF6) return false;
        const uint8_t* F1 = std::find(Data, Data + Count, 0xF1);
        const bool IsLock = F1[1] == 0xE0;
        if (What == Refuse::Lock) return IsLock;
        if (IsLock) return false;
        return What == Refuse::FuseWrites || (What == Refuse::FirstFuseWrite && Refused == 0);
    }

    Refuse What;
    int Refused = 0;
    bool Nak = false;
};

enum class Command { Program, Erase, Lock };
// What the target's flash holds afterwards.
enum class Remains { Before, Image, Erased };

struct OutcomeCase {
    const char* Name;
    int32_t ProzTyp;    // the processor the settings name
    int32_t TargetType; // the part on the cable
    int32_t ImageBytes;
    Command Cmd;
    Refuse Box;
    bool LockedBefore; // the target carries lock bits $FC from an earlier run
    bool EraseInRun;
    const char* Shown; // the run's last status line, or the command's error box ("" for none)
    bool Success;
    int WriteAttempts;
    Remains Flash;
    uint8_t LockBits;
};

class TargetOutcome : public ProgFixture, public ::testing::WithParamInterface<OutcomeCase> {
  protected:
    void StartWith(const OutcomeCase& C) {
        Opt.TargetType = C.TargetType;
        Start();
        Refusing = std::make_unique<RefusingBox>(*Link, C.Box);
        Connect(*Refusing);
        S.ProzTyp = C.ProzTyp;
        S.FuseLow = 0xE1;
        FillImage(C.ImageBytes);
        for (std::size_t A = 0; A < Target().Flash().size(); ++A)
            Before.push_back(static_cast<uint8_t>(A * 13 + 5));
        std::copy(Before.begin(), Before.end(), Target().Flash().begin());
        if (C.LockedBefore) {
            Target().EnterProgMode();
            Target().Execute({0xAC, 0xE0, 0x00, 0xFC});
            Target().Release();
        }
    }
    std::vector<uint8_t> Expected(Remains R) const {
        if (R == Remains::Before) return Before;
        std::vector<uint8_t> E(Before.size(), 0xFF);
        if (R == Remains::Image)
            for (std::size_t A = 0; A < E.size() && static_cast<int32_t>(A) <= Mem.MemStopAdr; ++A)
                E[A] = static_cast<uint8_t>(Mem.ByteAt(static_cast<int32_t>(A)));
        return E;
    }

    std::unique_ptr<RefusingBox> Refusing;
    std::vector<uint8_t> Before;
};

TEST_P(TargetOutcome, ReportsSuccessOnlyOnTheBoxsConfirmation) {
    const OutcomeCase& C = GetParam();
    StartWith(C);
    RecordingView V;
    std::string Shown;
    bool Success = false;
    if (C.Cmd == Command::Program) {
        const ProgChoices Choices{
            .ReloadFile = false, .Erase = C.EraseInRun, .Verify = false, .SetLock = true};
        Success = Run(Choices, V);
        Shown = V.Statuses.empty() ? "" : V.Statuses.back();
    } else {
        LinkSession Session(Rig->P, LinkSession::Identify::Yes);
        ASSERT_TRUE(Session.Ready());
        Link->Box().ClearReceived();
        const TargetCmdResult R =
            C.Cmd == Command::Erase ? EraseTarget(Rig->P, S) : LockTarget(Rig->P, S, 0xE0);
        Success = R.End == TargetCmdEnd::Done;
        Shown = R.Error;
    }

    EXPECT_EQ(Shown, C.Shown);
    EXPECT_EQ(Success, C.Success);
    if (C.Cmd == Command::Program) {
        EXPECT_EQ(std::count(V.Positions.begin(), V.Positions.end(), 0), C.WriteAttempts) << "write attempts";
    }
    EXPECT_TRUE(Target().Flash() == Expected(C.Flash));
    EXPECT_EQ(Target().LockBits(), C.LockBits);
    if (GetProzSizeInByte(C.ProzTyp) == 0) {
        const auto& Sent = Link->Box().Received();
        EXPECT_EQ(std::count(Sent.begin(), Sent.end(), 0xD0), 0)
            << "the target was never put into programming mode";
    }
    // The history file has a line for a successful run only, in its own format.
    const auto History = Folder.File("HistoryW.TXT");
    ASSERT_EQ(std::filesystem::exists(History), C.Cmd == Command::Program && C.Success);
    if (std::filesystem::exists(History)) {
        std::ifstream In(History);
        std::string Line;
        std::getline(In, Line);
        EXPECT_EQ(Line.rfind(S.AktFileName, 0), 0U) << Line;
        EXPECT_EQ(Line.find("Bytes"), std::string::npos) << Line;
    }
}

const char* const FINISHED = "Programmieren ohne Fehler beendet !!!";
const char* const FAILED = "Fehler beim Programmieren / Progr. abgebrochen !!!";

INSTANTIATE_TEST_SUITE_P(
    Rows, TargetOutcome,
    ::testing::Values(
        // 1: a code without a flash size is refused before the link is even opened.
        OutcomeCase{"UnknownCodeProgramRefused", 12, ATMEGA32, 300, Command::Program, Refuse::Nothing, false,
                    true,
                    "Unbekannter Prozessor-Code 12 --> keine Flash-Größe, nichts an den AVR gesendet !!!",
                    false, 0, Remains::Before, 0xFF},
        OutcomeCase{"UnknownCodeEraseRefused", 41, ATMEGA32, 300, Command::Erase, Refuse::Nothing, false,
                    false,
                    "Unbekannter Prozessor-Code 41 --> keine Flash-Größe, nichts an den AVR gesendet !!!",
                    false, 0, Remains::Before, 0xFF},
        OutcomeCase{"UnknownCodeLockRefused", 237, ATMEGA32, 300, Command::Lock, Refuse::Nothing, false,
                    false,
                    "Unbekannter Prozessor-Code 237 --> keine Flash-Größe, nichts an den AVR gesendet !!!",
                    false, 0, Remains::Before, 0xFF},
        // 2: what fits is programmed; the outcome says how much did not.
        OutcomeCase{
            "ImageBeyondTheFlashSaysWhatWasLeftOut", ATINY13, ATINY13, 5001, Command::Program,
            Refuse::Nothing, false, true,
            "Programmieren ohne Fehler beendet !!! (3977 Bytes hinter dem Flash-Ende nicht programmiert)",
            true, 1, Remains::Image, 0xFC},
        // 3: a locked part programmed without an erase: the box refuses every page write. A run
        // that does not erase never tries again: what a failed pass wrote elsewhere stays.
        OutcomeCase{"RefusedPageWritesFailWithoutAnotherAttempt", ATMEGA32, ATMEGA32, 300, Command::Program,
                    Refuse::Nothing, true, false, FAILED, false, 1, Remains::Before, 0xFC},
        OutcomeCase{"RefusedFuseWriteIsRetriedOnce", ATMEGA32, ATMEGA32, 300, Command::Program,
                    Refuse::FirstFuseWrite, false, true, FINISHED, true, 2, Remains::Image, 0xFC},
        OutcomeCase{"RefusedFuseWritesFailTheRunAndSetNoLock", ATMEGA32, ATMEGA32, 300, Command::Program,
                    Refuse::FuseWrites, false, true, FAILED, false, 2, Remains::Image, 0xFF},
        OutcomeCase{"RefusedRunLockFailsTheRun", ATMEGA32, ATMEGA32, 300, Command::Program, Refuse::Lock,
                    false, true, FAILED, false, 1, Remains::Image, 0xFF},
        OutcomeCase{"MenuEraseRefused", ATMEGA32, ATMEGA32, 300, Command::Erase, Refuse::Erase, false, false,
                    "Löschen vom Programmer nicht bestätigt", false, 0, Remains::Before, 0xFF},
        OutcomeCase{"MenuEraseConfirmed", ATMEGA32, ATMEGA32, 300, Command::Erase, Refuse::Nothing, true,
                    false, "", true, 0, Remains::Erased, 0xFF},
        OutcomeCase{"MenuLockRefused", ATMEGA32, ATMEGA32, 300, Command::Lock, Refuse::Lock, false, false,
                    "Lock-Bits vom Programmer nicht bestätigt", false, 0, Remains::Before, 0xFF},
        OutcomeCase{"MenuLockConfirmed", ATMEGA32, ATMEGA32, 300, Command::Lock, Refuse::Nothing, false,
                    false, "", true, 0, Remains::Before, 0xE0},
        // 4: the ATtiny25 buffers 32-byte pages; 64-byte pages would lose half of each.
        OutcomeCase{"Tiny25WholeImageInThirtyTwoBytePages", ATINY25, ATINY25, 2048, Command::Program,
                    Refuse::Nothing, false, true, FINISHED, true, 1, Remains::Image, 0xFC}),
    [](const auto& I) { return std::string(I.param.Name); });

// A link that changes the low byte of the first target address the program sends. The box then
// puts the first data elsewhere, and every reply it gives still looks right.
class MovedAddress final : public WrappedDevice {
  public:
    using WrappedDevice::WrappedDevice;
    bool Write(const uint8_t* Data, std::size_t Count) override {
        if (Moved || Count != 6 || Data[0] != 0xF0) return Inner.Write(Data, Count);
        Moved = true;
        std::vector<uint8_t> B(Data, Data + Count);
        B[1] ^= 0x08;
        return Inner.Write(B.data(), Count);
    }

  private:
    bool Moved = false;
};

struct MovedCase {
    const char* Name;
    int32_t Part;
    bool Erase;
};

class MovedAddressRun : public ProgFixture, public ::testing::WithParamInterface<MovedCase> {
  protected:
    // The box holds Part; the program's first address reaches it 8 bytes off.
    void StartMoved(int32_t Part) {
        Opt.TargetType = Part;
        Start();
        Moving = std::make_unique<MovedAddress>(*Link);
        Connect(*Moving);
        S.ProzTyp = Part;
        FillImage(300);
    }
    std::unique_ptr<MovedAddress> Moving;
};

// Without the verify nothing else reads the flash: the write itself must notice where its data
// went. A second attempt can make the flash right only on a chip it erases again.
TEST_P(MovedAddressRun, ProgrammingNoticesWhereItsDataWent) {
    const MovedCase& C = GetParam();
    StartMoved(C.Part);
    std::vector<uint8_t> Image(Target().Flash().size(), 0xFF);
    for (int32_t A = 0; A < 300; ++A)
        Image[static_cast<std::size_t>(A)] = static_cast<uint8_t>(Mem.ByteAt(A));
    RecordingView V;
    const ProgChoices Choices{.ReloadFile = false, .Erase = C.Erase, .Verify = false, .SetLock = true};
    EXPECT_EQ(Run(Choices, V), C.Erase);
    ASSERT_FALSE(V.Statuses.empty());
    EXPECT_EQ(V.Statuses.back(), C.Erase ? FINISHED : FAILED);
    EXPECT_EQ(std::count(V.Positions.begin(), V.Positions.end(), 0), C.Erase ? 2 : 1) << "write attempts";
    if (C.Erase) {
        EXPECT_TRUE(Target().Flash() == Image);
    }
    EXPECT_EQ(Target().LockBits(), C.Erase ? 0xFC : 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Parts, MovedAddressRun,
                         ::testing::Values(MovedCase{"PagePartErased", ATMEGA32, true},
                                           MovedCase{"PagePartNotErased", ATMEGA32, false},
                                           MovedCase{"BytePartErased", AT90S8515, true},
                                           MovedCase{"BytePartNotErased", AT90S8515, false}),
                         [](const auto& I) { return std::string(I.param.Name); });

// The third page write ($D8) arrives as another command that the box confirms as well.
class PageWriteTurns final : public WrappedDevice {
  public:
    PageWriteTurns(SerialDevice& Inner, uint8_t Into) : WrappedDevice(Inner), Into(Into) {}
    bool Write(const uint8_t* Data, std::size_t Count) override {
        if (Count != 1 || Data[0] != 0xD8 || ++PageWrites != 3) return Inner.Write(Data, Count);
        return Inner.Write(&Into, 1);
    }

  private:
    uint8_t Into;
    int PageWrites = 0;
};

struct TurnedCase {
    const char* Name;
    uint8_t Into; // $D2: a chip erase; $D9: a storage command, the page stays blank
    bool Erase;
};

class ChipEraseRun : public ProgFixture, public ::testing::WithParamInterface<TurnedCase> {};

// Without the verify, the end of the write reads its first bytes and one byte of every page
// again: an erase in the middle of a run, or a page that was never written, leaves the run
// failed, or written again on a chip that the run erases itself.
TEST_P(ChipEraseRun, ProgrammingNoticesAnEraseOrAMissingPage) {
    const TurnedCase& C = GetParam();
    Opt.TargetType = ATMEGA32;
    Start();
    PageWriteTurns Turning(*Link, C.Into);
    Connect(Turning);
    S.ProzTyp = ATMEGA32;
    FillImage(300);
    std::vector<uint8_t> Image(Target().Flash().size(), 0xFF);
    for (int32_t A = 0; A < 300; ++A)
        Image[static_cast<std::size_t>(A)] = static_cast<uint8_t>(Mem.ByteAt(A));
    RecordingView V;
    const ProgChoices Choices{.ReloadFile = false, .Erase = C.Erase, .Verify = false, .SetLock = false};
    EXPECT_EQ(Run(Choices, V), C.Erase);
    ASSERT_FALSE(V.Statuses.empty());
    EXPECT_EQ(V.Statuses.back(), C.Erase ? FINISHED : FAILED);
    EXPECT_EQ(Target().Flash() == Image, C.Erase);
}

INSTANTIATE_TEST_SUITE_P(Turns, ChipEraseRun,
                         ::testing::Values(TurnedCase{"EraseOnAnErasedChip", 0xD2, true},
                                           TurnedCase{"EraseWithoutChipErase", 0xD2, false},
                                           TurnedCase{"MissingPageOnAnErasedChip", 0xD9, true},
                                           TurnedCase{"MissingPageWithoutChipErase", 0xD9, false}),
                         [](const auto& I) { return std::string(I.param.Name); });

// A target whose lock bits are set reads as 00 throughout: no image of it, and the hint.
TEST_F(ProgFixture, ReadBackOfNothingButZerosIsRefused) {
    Opt.TargetType = ATINY13;
    Start();
    S.ProzTyp = ATINY13;
    std::fill(Target().Flash().begin(), Target().Flash().end(), 0);
    RecordingView P;
    EXPECT_EQ(Read(P).Cause, RunCause::Locked);
    EXPECT_EQ(Mem.ByteAt(5), 0xFF);
    EXPECT_EQ(ReadAvrFailure({RunPhase::Read, RunCause::Locked, NO_ADDRESS, {}}, DEUTSCH),
              "Alle Bytes 00 --> Prozessor gesperrt ? (Lock-Bits ?!?!)");
    EXPECT_EQ(ReadAvrFailure({RunPhase::Read, RunCause::Locked, NO_ADDRESS, {}}, ENGLISH),
              "All bytes 00 --> processor locked ? (Lock-Bits ?!?!)");
}

// Every byte of a read from the wrong place arrives; none of it may stand as the target's. The
// second pass, from a freshly sent address, differs; without it the first bytes read again do.
TEST_F(MovedAddressRun, ReadBackFromAnotherPlaceIsRefusedAndLeavesNoImage) {
    for (const auto& [Check, Cause] : {std::pair{ReadCheck::SecondPass, RunCause::Mismatch},
                                       std::pair{ReadCheck::FirstBytes, RunCause::Moved}}) {
        StartMoved(ATINY13);
        for (int32_t A = 0; A < 1024; ++A)
            Target().Flash()[static_cast<std::size_t>(A)] = static_cast<uint8_t>(Mem.ByteAt(A));
        RecordingView P;
        EXPECT_EQ(Read(P, Check).Cause, Cause);
        EXPECT_EQ(Mem.ByteAt(0), 0xFF);
        EXPECT_EQ(Mem.ByteAt(100), 0xFF);
    }
    EXPECT_EQ(ReadAvrFailure({RunPhase::Read, RunCause::Moved, NO_ADDRESS, {}}, ENGLISH),
              "Address in the AVR not confirmed --> read stopped !!!");
    EXPECT_EQ(ReadAvrFailure({RunPhase::Read, RunCause::NoReply, 0x1F0, {}}, DEUTSCH),
              "Keine Antwort bei Adresse 01F0h --> Einlesen abgebrochen !!!");
}

// A box that is gone in the middle of a compare is no difference in the flash: the compare
// says the box no longer answers.
TEST_F(ProgFixture, AVerifyWhoseBoxVanishesSaysSoInsteadOfAMismatch) {
    Opt.TargetType = ATINY13;
    Opt.Faults.VanishAfterBytes = 150;
    Start();
    S.ProzTyp = ATINY13;
    FillImage(300);
    for (int32_t A = 0; A < 300; ++A)
        Target().Flash()[static_cast<std::size_t>(A)] = static_cast<uint8_t>(Mem.ByteAt(A));
    RecordingView P;
    const RunEnd End = WithJob([&](AvrJob& J) { return VerifyAvr(J, P); });
    EXPECT_EQ(End.Cause, RunCause::BoxGone);
    EXPECT_GT(End.Address, 0);
}

// A target outside programming mode answers every read with a blank byte: no image of it.
TEST_F(ProgFixture, ReadBackWithoutATargetIsRefused) {
    Opt.TargetType = ATINY13;
    Opt.TargetPresent = false;
    Start();
    S.ProzTyp = ATINY13;
    FillImage(300);
    RecordingView P;
    EXPECT_EQ(Read(P).Cause, RunCause::NoReply);
    EXPECT_EQ(Mem.ByteAt(5), 0xFF);
    EXPECT_EQ(ReadAvrFailure({RunPhase::Read, RunCause::NoReply, NO_ADDRESS, {}}, ENGLISH),
              "Connection to AVR not ready");
}

TEST_F(ProgFixture, VerifyAndReadBackRefuseAnUnknownCodeWithoutTouchingTargetOrImage) {
    S.ProzTyp = 55;
    S.Language = ENGLISH;
    FillImage(300);
    RecordingView P;
    EXPECT_FALSE(Verify(P));
    const RunEnd Read0 = Read(P);
    EXPECT_EQ(Read0.Cause, RunCause::Refused) << "not the same as no answer at address 0";
    EXPECT_EQ(Read0.Message, UnknownPartRefusal(S));
    EXPECT_TRUE(Link->Box().Received().empty());
    EXPECT_EQ(Mem.MemStopAdr, 299);
    EXPECT_EQ(Mem.ByteAt(5), (5 * 7 + 3) & 0xFF);
    EXPECT_EQ(UnknownPartRefusal(S),
              "Unknown processor code 55 --> no flash size, nothing sent to the AVR !!!");
}

TEST_F(ProgFixture, ADescriptorNamingAnUnknownCodeIsRefusedAfterTheReloadBeforeTheErase) {
    // A binary image whose descriptor names processor 12: the reload takes it over.
    std::vector<uint8_t> Img(64, 0xFF);
    const std::vector<uint8_t> Desc{0xA5, 0x55, 0x06, 1, 12, 0xE1, 'T', 0};
    std::copy(Desc.begin(), Desc.end(), Img.begin() + 16);
    const std::string File = Path("twelve.bin");
    std::ofstream(File, std::ios::binary).write(reinterpret_cast<const char*>(Img.data()), 64);
    S.AktFileName = File;
    S.FileFormat = 0;
    S.ProzTyp = ATMEGA32;
    RecordingView V;
    EXPECT_FALSE(Run(ProgChoices{}, V));
    EXPECT_EQ(S.ProzTyp, 12);
    EXPECT_EQ(V.Errors, std::vector<std::string>{UnknownPartRefusal(S)});
    EXPECT_EQ(Target().Erases(), 0);
    EXPECT_EQ(Target().Flash()[0], 0xFF);
}

TEST(SlotHead, PageByteFollowsTheCatalogue) {
    MemImage Mem;
    Mem.InitMemRout();
    Mem.Desc.ProzNummer = ATINY25;
    Settings S;
    EXPECT_EQ(SlotHead(Mem, S)[10], 31);
}

} // namespace
} // namespace vortan::test
