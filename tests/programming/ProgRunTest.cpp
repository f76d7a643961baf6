// The programming run, its write algorithms, the verify and the read-back against the
// in-process simulated box.
#include "programming/ProgRun.h"

#include "ProgFixture.h"
#include "programming/Prog.h"
#include "programming/ProgTexts.h"
#include "programming/UReadAvr.h"
#include "programming/Verify.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>

namespace vortan::test {
namespace {

const ProgChoices NO_RELOAD{
    .ReloadFile = false, .Erase = true, .Verify = true, .SetLock = false, .Reset = true};

struct WriteCase {
    const char* Name;
    int32_t ProzTyp;
    int32_t ImageBytes;
    int32_t PageWrites; // expected page write commands; 0 for byte programming
    // The target's fuses afterwards (the run writes E1 D8 FD); FF where the part has no such byte.
    std::array<int32_t, 3> Fuses;
};

class ProgWrite : public ProgFixture, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProgWrite, TargetHoldsTheImageOverTheProgrammedRangeAndTheVerifyPasses) {
    const WriteCase& C = GetParam();
    Opt.TargetType = C.ProzTyp;
    Start();
    S.ProzTyp = C.ProzTyp;
    S.FuseLow = 0xE1;
    S.FuseHigh = 0xD8;
    S.FuseExt = 0xFD;
    FillImage(C.ImageBytes);
    RecordingView V;
    ASSERT_TRUE(Run(NO_RELOAD, V)) << V.Statuses.back();

    const int32_t Stop = std::min(GetProzSizeInByte(C.ProzTyp), C.ImageBytes);
    for (int32_t A = 0; A < Stop; ++A)
        ASSERT_EQ(Target().Flash()[static_cast<std::size_t>(A)], Mem.ByteAt(A)) << "address " << A;
    EXPECT_EQ(Target().PageWrites(), C.PageWrites);
    EXPECT_EQ((std::array<int32_t, 3>{Target().FuseLow(), Target().FuseHigh(), Target().FuseExt()}), C.Fuses);
    EXPECT_EQ(V.Statuses.back().rfind("Programmieren ohne Fehler beendet !!!", 0), 0U) << V.Statuses.back();
    EXPECT_FALSE(V.LastIsError);
    EXPECT_FALSE(Target().InProgMode()) << "reset released";
    EXPECT_TRUE(std::filesystem::exists(Folder.File("HistoryW.TXT")));
    EXPECT_FALSE(Rig->Com.CpOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ProgWrite,
    ::testing::Values(
        // 301 bytes on 128-byte pages: writes after the loads at 120 and 248, and one for the rest.
        WriteCase{"Atmega16PartPage", ATMEGA16, 301, 3, {0xE1, 0xD8, 0xFF}},
        // The ATtiny25 buffers 32 bytes: a larger page would wrap and lose its first half. Like
        // the other ATtiny parts but the ATtiny13, it has an extended fuse byte.
        WriteCase{"Tiny25ThirtyTwoBytePages", ATINY25, 2048, 64, {0xE1, 0xD8, 0xFD}},
        WriteCase{"Tiny2313ExtendedFuse", TINY2313, 100, 4, {0xE1, 0xD8, 0xFD}},
        // Only the 1024 bytes of flash are written: 32 pages of 32 bytes.
        WriteCase{"Tiny13ImageLargerThanFlash", ATINY13, 5001, 32, {0xE1, 0xD8, 0xFF}},
        // 128-byte pages: 2000 bytes take 16 page writes, not 32.
        WriteCase{"Atmega328HundredTwentyEightBytePages", ATMEGA328, 2000, 16, {0xE1, 0xD8, 0xFD}},
        // 128 KiB of flash without a page buffer, so byte by byte, and no fuse instruction.
        WriteCase{"Atmega103BytesBeyondSixteenKilobytes", ATMEGA103, 20000, 0, {0xFF, 0xFF, 0xFF}},
        WriteCase{"At90s8515BytesNoFuses", AT90S8515, 700, 0, {0xFF, 0xFF, 0xFF}}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(ProgFixture, CancelDuringTheWriteStopsWithoutASecondAttemptButStillWritesTheFuses) {
    S.ProzTyp = ATMEGA32;
    S.FuseLow = 0xE1;
    FillImage(4096);
    RecordingView V;
    V.CancelAt = 1024;
    EXPECT_FALSE(Run(NO_RELOAD, V));
    EXPECT_EQ(std::count(V.Positions.begin(), V.Positions.end(), 0), 1) << "one attempt only";
    // The bar ends at the end of the range; before that it stopped at the next group.
    const auto End = std::find(V.Positions.begin(), V.Positions.end(), 4095);
    EXPECT_EQ(*std::max_element(V.Positions.begin(), End), 1024);
    EXPECT_EQ(Target().FuseLow(), 0xE1);
    EXPECT_EQ(V.Statuses.back(), "Fehler beim Programmieren / Progr. abgebrochen !!!");
    EXPECT_TRUE(V.LastIsError);
    EXPECT_EQ(V.CancelShown, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Target().InProgMode()) << "a cancelled run lets the target go as well";
    EXPECT_FALSE(std::filesystem::exists(Folder.File("HistoryW.TXT")));
}

TEST_F(ProgFixture, PageChecksumFaultOnTheFirstAttemptRestartsTheWriteAtZeroAndSucceeds) {
    Opt.Faults.WrongPageSumN = 3;
    Start();
    S.ProzTyp = ATMEGA32;
    FillImage(1000);
    RecordingView V;
    EXPECT_TRUE(Run(NO_RELOAD, V));
    // Each attempt starts its bar at 0: the failed one after two good loads, then the whole image.
    EXPECT_EQ(std::count(V.Positions.begin(), V.Positions.end(), 0), 3) << "two attempts and the verify";
    for (int32_t A = 0; A < 1000; ++A)
        ASSERT_EQ(Target().Flash()[static_cast<std::size_t>(A)], Mem.ByteAt(A)) << "address " << A;
}

// Without an erase a second attempt could not clear what the first one wrote at a wrong place.
TEST_F(ProgFixture, ByteWriteThatDoesNotReadBackFailsWithoutAnotherAttempt) {
    Opt.TargetType = AT90S8515;
    Start();
    S.ProzTyp = AT90S8515;
    FillImage(100);
    // Without an erase, bits already cleared stay cleared.
    std::fill(Target().Flash().begin(), Target().Flash().end(), 0x00);
    RecordingView V;
    ProgChoices C = NO_RELOAD;
    C.Erase = false;
    EXPECT_FALSE(Run(C, V));
    EXPECT_EQ(std::count(V.Positions.begin(), V.Positions.end(), 0), 1);
}

struct RefusalCase {
    const char* Name;
    bool BoxPresent;
    int64_t SilentTargetAfter;
    const char* Error;
};

class ProgRefusal : public ProgFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ProgRefusal, ShowsTheErrorBoxAndWritesNothing) {
    BoxPresent = GetParam().BoxPresent;
    Opt.Faults.SilentTargetAfter = GetParam().SilentTargetAfter;
    Start();
    S.Language = ENGLISH;
    FillImage(100);
    RecordingView V;
    EXPECT_FALSE(Run(NO_RELOAD, V));
    EXPECT_EQ(V.Errors, std::vector<std::string>{GetParam().Error});
    EXPECT_TRUE(V.Statuses.empty());
    EXPECT_EQ(Target().Flash()[0], 0xFF);
    EXPECT_FALSE(Rig->Com.CpOpen);
}

INSTANTIATE_TEST_SUITE_P(Failures, ProgRefusal,
                         ::testing::Values(RefusalCase{"NoBox", false, -1, "Programmer not ready"},
                                           RefusalCase{"SilentTarget", true, 0,
                                                       "Connection to AVR not ready"}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST_F(ProgFixture, ReloadTakesProcessorAndFusesFromTheDescriptor) {
    Opt.TargetType = ATMEGA8;
    Start();
    S.AktFileName = std::string(VORTAN_SOURCE_DIR) + "/examples/demo.hex";
    S.FileFormat = 1;
    S.ProzTyp = AT90S8515;
    RecordingView V;
    ProgChoices C = NO_RELOAD;
    C.ReloadFile = true;
    EXPECT_TRUE(Run(C, V)) << V.Statuses.back();
    EXPECT_EQ(S.ProzTyp, ATMEGA8);
    EXPECT_EQ(Target().FuseLow(), 0xE1);
    EXPECT_EQ(V.DataShown, 1);
    EXPECT_EQ(Target().Flash()[0x49], 0x55);
    EXPECT_EQ(S.FileNameAry[0], S.AktFileName) << "the file went into the quick list";
}

TEST_F(ProgFixture, ReloadFailureShowsTheLoadersMessageAndEndsTheRun) {
    S.AktFileName = Path("missing.hex");
    S.FileFormat = 1;
    RecordingView V;
    EXPECT_FALSE(Run(ProgChoices{}, V));
    EXPECT_FALSE(V.LoadError.empty());
    EXPECT_EQ(Target().Erases(), 0);
    EXPECT_FALSE(Rig->Com.CpOpen);
}

TEST_F(ProgFixture, VerifyWindowComparesUpToTheFlashEndAndFailsOnALockedTarget) {
    S.ProzTyp = ATMEGA32;
    FillImage(40000);
    RecordingView V;
    ASSERT_TRUE(Run(NO_RELOAD, V));
    RecordingView P;
    EXPECT_TRUE(Verify(P));
    EXPECT_EQ(P.Positions.back(), 100);

    WithJob([](AvrJob& J) {
        J.Prog.InitProgMode();
        J.Prog.ProgAvrLock(RUN_LOCK_BITS);
        return true;
    });
    Link->Box().ClearReceived();
    EXPECT_FALSE(Verify(P));
    const auto& Sent = Link->Box().Received();
    EXPECT_EQ(std::count(Sent.begin(), Sent.end(), 0xD3), 1) << "no reads after the first difference";
}

TEST_F(ProgFixture, VerifyOfFewerThanAHundredBytesStepsByOne) {
    S.ProzTyp = ATMEGA8;
    FillImage(20);
    RecordingView P;
    EXPECT_FALSE(Verify(P)) << "the target is still blank";
    EXPECT_EQ(P.Positions.size(), 20U);
}

TEST_F(ProgFixture, ReadBackFillsTheImageWithTheWholeFlash) {
    Opt.TargetType = ATINY13;
    Start();
    S.ProzTyp = ATINY13;
    for (std::size_t A = 0; A < Target().Flash().size(); ++A)
        Target().Flash()[A] = static_cast<uint8_t>(A ^ 0x5A);
    RecordingView P;
    EXPECT_TRUE(Read(P).Done());
    EXPECT_EQ(Mem.MemStopAdr, 1023);
    for (int32_t A = 0; A < 1024; ++A)
        ASSERT_EQ(Mem.ByteAt(A), (A ^ 0x5A) & 0xFF);
}

TEST_F(ProgFixture, ReadBackStopsAtTheFirstMissingByteAndKeepsWhatCameBefore) {
    Opt.TargetType = ATINY13;
    // The programming-mode reply and 300 reads arrive; the read of address 300 does not.
    Opt.Faults.SilentTargetAfter = 1 + 300;
    Start();
    S.ProzTyp = ATINY13;
    RecordingView P;
    const RunEnd End = Read(P);
    EXPECT_EQ(End.Cause, RunCause::NoReply);
    EXPECT_EQ(End.Address, 300);
    EXPECT_EQ(Mem.MemStopAdr, 299);
    EXPECT_EQ(Mem.ByteAt(300), 0xFF);
}

TEST(ProgTexts, EnglishWithoutAPairIsTextMissing) {
    EXPECT_EQ(ProgLKorr(ENGLISH, "Programmieren läuft ...."), "Program is running ...");
    EXPECT_EQ(ProgLKorr(DEUTSCH, "Programmieren läuft ...."), "Programmieren läuft ....");
    EXPECT_EQ(ProgLKorr(ENGLISH, "Unbekannt"), "Text missing");
}

} // namespace
} // namespace vortan::test
