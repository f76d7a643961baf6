// Handshake and in-system programming commands, asserted on what the simulated box did with the
// bytes a host sends.

#include "SimHost.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace vortan::sim {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(SimHandshake, IdentifyAndVersionsReportTheBoxItWasStartedAs) {
    const struct { int32_t Fw, Bl, Storage; } Cases[] = {{30, 3, 40}, {24, 2, 38}, {255, 0, 40}};
    for (const auto& C : Cases) {
        SimOptions O;
        O.FirmwareVersion = C.Fw;
        O.BootloaderVersion = C.Bl;
        O.StorageCode = C.Storage;
        SimHost H(O);
        // The whole wake-up of a handshake attempt: idle bytes and the prefix must not answer.
        H.Send({192, 192, 192, 192, 170, 85, 90, 165, 192, 192, 192, 192, 192});
        EXPECT_EQ(H.Read(30), -1);
        EXPECT_EQ(H.Ask({193}, 1), (std::vector<int32_t>{164}));
        EXPECT_EQ(H.Ask({194}, 3), (std::vector<int32_t>{C.Fw, C.Bl, C.Storage}));
    }
}

TEST(SimHandshake, BoxInItsBootloaderAnswers165AndTheProbe) {
    SimOptions O;
    O.StartInBootloader = true;
    SimHost H(O);
    H.Send({192, 192, 192, 192, 170, 85, 90, 165, 192, 192, 192, 192, 192});
    EXPECT_EQ(H.Ask({193}, 1), (std::vector<int32_t>{165}));
    EXPECT_EQ(H.Ask({241}, 1), (std::vector<int32_t>{10}));
    // The application takes 241 as an address byte and stays silent.
    SimHost App;
    EXPECT_EQ(App.Ask({241}, 1), (std::vector<int32_t>{-1}));
}

TEST(SimHandshake, ProgrammingModeAnswers53OnlyWithATargetOnTheCable) {
    SimHost H;
    EXPECT_EQ(H.Ask({208}, 1), (std::vector<int32_t>{0x53}));
    SimOptions O;
    O.TargetPresent = false;
    SimHost Absent(O);
    EXPECT_EQ(Absent.Ask({208}, 1), (std::vector<int32_t>{-1}));
}

// Byte sequences a host sends, what the box answers, and what it must have done.
struct IspCase {
    std::string Name;
    int32_t Target;
    Bytes Sent;
    std::vector<int32_t> Replies;
    std::function<void(BoxSim&)> Check;
};

class SimIsp : public ::testing::TestWithParam<IspCase> {};

TEST_P(SimIsp, AnswersAndState) {
    const IspCase& C = GetParam();
    SimOptions O;
    O.TargetType = C.Target;
    SimHost H(O);
    auto& Flash = H.Box().Target().Flash();
    for (std::size_t A = 0; A < Flash.size(); ++A)
        Flash[A] = static_cast<uint8_t>(A * 7 + (A >> 8));
    ASSERT_TRUE(H.ProgMode());
    H.Send(C.Sent);
    EXPECT_EQ(H.ReadN(C.Replies.size()), C.Replies);
    EXPECT_EQ(H.Read(30), -1) << "no further reply";
    if (C.Check) C.Check(H.Box());
}

uint8_t Pattern(uint32_t A) {
    return static_cast<uint8_t>(A * 7 + (A >> 8));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SimIsp,
    ::testing::Values(
        IspCase{"ReadAt1234ThenFollowingByteWithoutAddress",
                23,
                {0xF0, 0x34, 0xF1, 0x12, 0xF9, 0x00, 0xD3, 0xD3},
                {Pattern(0x1234), Pattern(0x1235)},
                [](BoxSim& B) { EXPECT_EQ(B.Target().Address(), 0x1236u); }},
        IspCase{"PageLoadAt100RepliesTheSum36AndAdvancesBy8",
                23,
                {0xF0, 0x00, 0xF1, 0x01, 0xF9, 0x00, 0xF5, 1, 2, 3, 4, 5, 6, 7, 8},
                {36},
                [](BoxSim& B) { EXPECT_EQ(B.Target().Address(), 0x108u); }},
        IspCase{
            "PageOfEightFFRepliesF8", 23, {0xF5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xF8}, {}},
        IspCase{"LockBitsOfAnAtmegaAreAWriteInstruction",
                20,
                {0xF4, 0xAC, 0xF1, 0xE0, 0xF0, 0x00, 0xF6, 0xFC},
                {6},
                [](BoxSim& B) {
                    EXPECT_EQ(B.Target().LockBits(), 0xFC);
                    ASSERT_EQ(B.Target().Instructions().size(), 1u);
                    EXPECT_EQ(B.Target().Instructions()[0], (std::array<uint8_t, 4>{0xAC, 0xE0, 0x00, 0xFC}));
                }},
        IspCase{"LockBitsOfAClassicPart",
                5,
                {0xF3, 0xFC},
                {6},
                [](BoxSim& B) { EXPECT_EQ(B.Target().LockBits(), 0xFC); }},
        IspCase{
            "ThreeFuseWritesKeepInstructionBytesOneAndThree",
            25,
            {0xF4, 0xAC, 0xF1, 0xA0, 0xF0, 0x00, 0xF6, 0xE4, 0xF1, 0xA8, 0xF6, 0xD9, 0xF1, 0xA4, 0xF6, 0xFD},
            {6, 6, 6},
            [](BoxSim& B) {
                EXPECT_EQ(B.Target().FuseLow(), 0xE4);
                EXPECT_EQ(B.Target().FuseHigh(), 0xD9);
                EXPECT_EQ(B.Target().FuseExt(), 0xFD);
            }},
        IspCase{"ExtendedFuseOfAnAtmega32IsNotThereToBeWritten",
                23,
                {0xF4, 0xAC, 0xF1, 0xA4, 0xF0, 0x00, 0xF6, 0xFD},
                {6},
                [](BoxSim& B) { EXPECT_EQ(B.Target().FuseExt(), 0xFF); }},
        IspCase{"LedCodeOfTheOlderProgrammerIsTakenSilently",
                23,
                {0xE3, 0x24},
                {},
                [](BoxSim& B) { EXPECT_EQ(B.Application().LastLed(), 0x24); }}),
    [](const auto& Info) { return Info.param.Name; });

TEST(SimTargetFlash, ProgrammingOnlyClearsBitsSoAnUnerasedByteReadsBackWrong) {
    SimHost H;
    ASSERT_TRUE(H.ProgMode());
    H.Send({0xD2});
    H.Read();
    EXPECT_EQ(H.Ask({0xF0, 0x10, 0xF1, 0x00, 0xF9, 0x00, 0xF2, 0x0F}, 1), (std::vector<int32_t>{0x0F}));
    // The same byte programmed again with other bits: only a 0 can be added.
    EXPECT_EQ(H.Ask({0xF0, 0x10, 0xF1, 0x00, 0xF9, 0x00, 0xF2, 0xF0}, 1), (std::vector<int32_t>{0x00}));
    // A page written over old contents comes out as the AND of both.
    H.Send({0xF0, 0x00, 0xF1, 0x01, 0xF9, 0x00, 0xF5, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0});
    H.Read();
    H.Send({0xD8});
    H.Read();
    H.Send({0xF0, 0x00, 0xF1, 0x01, 0xF9, 0x00, 0xF5, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C});
    H.Read();
    H.Send({0xD8});
    H.Read();
    EXPECT_EQ(H.Ask({0xF0, 0x00, 0xF1, 0x01, 0xF9, 0x00, 0xD3}, 1), (std::vector<int32_t>{0x30}));
    // After an erase the page takes its value.
    H.Send({0xD2});
    H.Read();
    H.Send({0xF0, 0x00, 0xF1, 0x01, 0xF9, 0x00, 0xF5, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0xD8});
    H.ReadN(2);
    EXPECT_EQ(H.Ask({0xF0, 0x00, 0xF1, 0x01, 0xF9, 0x00, 0xD3}, 1), (std::vector<int32_t>{0x3C}));
}

TEST(SimTargetFlash, LockedTargetReadsZeroAndKeepsItsFusesUntilAChipErase) {
    SimHost H;
    auto& Flash = H.Box().Target().Flash();
    Flash[0x20] = 0xA5;
    ASSERT_TRUE(H.ProgMode());
    H.Send({0xF4, 0xAC, 0xF1, 0xE0, 0xF0, 0x00, 0xF6, 0xE0});
    H.Read();
    EXPECT_EQ(H.Ask({0xF0, 0x20, 0xF1, 0x00, 0xF9, 0x00, 0xD3}, 1), (std::vector<int32_t>{0x00}));
    H.Send({0xF4, 0xAC, 0xF1, 0xA0, 0xF0, 0x00, 0xF6, 0x12});
    H.Read();
    EXPECT_EQ(H.Box().Target().FuseLow(), 0xFF);
    H.Send({0xD2});
    H.Read();
    EXPECT_EQ(H.Box().Target().LockBits(), 0xFF);
    EXPECT_EQ(H.Ask({0xF0, 0x20, 0xF1, 0x00, 0xF9, 0x00, 0xD3}, 1), (std::vector<int32_t>{0xFF}));
}

TEST(SimTargetFlash, PagesOfAnAtmega16LandWhereTheLoadsPointed) {
    SimOptions O;
    O.TargetType = 21; // 128-byte pages
    SimHost H(O);
    ASSERT_TRUE(H.ProgMode());
    H.Send({0xD2});
    H.Read();
    // Loads at 0, 8, ... 296 with a write whenever the next load starts a page, and one at the end.
    bool First = true;
    for (uint32_t Adr = 0; Adr <= 296; Adr += 8) {
        Bytes Cmd;
        if (First) Cmd = {0xF0, 0x00, 0xF1, 0x00, 0xF9, 0x00};
        First = false;
        Cmd.push_back(0xF5);
        for (uint32_t I = 0; I < 8; ++I)
            Cmd.push_back(static_cast<uint8_t>(Adr + I));
        H.Send(Cmd);
        H.Read();
        if (((Adr + 8) & 127) == 0) {
            EXPECT_EQ(H.Ask({0xD8}, 1), (std::vector<int32_t>{6}));
        }
    }
    EXPECT_EQ(H.Ask({0xD8}, 1), (std::vector<int32_t>{6}));
    EXPECT_EQ(H.Box().Target().PageWrites(), 3);
    const auto& Flash = H.Box().Target().Flash();
    for (uint32_t A = 0; A < 304; ++A)
        ASSERT_EQ(Flash[A], static_cast<uint8_t>(A)) << A;
    EXPECT_EQ(Flash[304], 0xFF);
}

struct PageCase {
    const char* Name;
    int32_t Part;
    uint32_t PageBytes; // from the part's data sheet
};
void PrintTo(const PageCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SimTargetPage : public ::testing::TestWithParam<PageCase> {};

// Two pages' worth of loads from address 0 before one write, as a program that takes the part
// for one with pages twice as large would send them: the second page's bytes overwrite the first
// page's in the buffer, and the write fills the page of the last load. The first page is lost.
TEST_P(SimTargetPage, BufferIsThePartsOwnAndALoadBeyondItOverwritesItsStart) {
    const PageCase& C = GetParam();
    SimOptions O;
    O.TargetType = C.Part;
    SimHost H(O);
    ASSERT_TRUE(H.ProgMode());
    H.Send({0xD2});
    H.Read();
    const uint32_t Page = C.PageBytes;
    H.Send({0xF0, 0x00, 0xF1, 0x00, 0xF9, 0x00});
    for (uint32_t Off = 0; Off < 2 * Page; Off += 8) {
        Bytes Load{0xF5};
        for (uint32_t I = 0; I < 8; ++I)
            Load.push_back(static_cast<uint8_t>(Off + I + 1));
        H.Send(Load);
        H.Read();
    }
    EXPECT_EQ(H.Ask({0xD8}, 1), (std::vector<int32_t>{6}));
    const auto& Flash = H.Box().Target().Flash();
    for (uint32_t I = 0; I < Page; ++I) {
        ASSERT_EQ(Flash[I], 0xFF) << "first page, byte " << I;
        ASSERT_EQ(Flash[Page + I], static_cast<uint8_t>(Page + I + 1)) << "second page, byte " << I;
        ASSERT_EQ(Flash[2 * Page + I], 0xFF) << "third page, byte " << I;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, SimTargetPage,
                         ::testing::Values(PageCase{"Tiny25", 52, 32}, PageCase{"Tiny13", 50, 32},
                                           PageCase{"Atmega8", 20, 64}, PageCase{"Atmega16", 21, 128},
                                           PageCase{"Atmega328P", 34, 128}, PageCase{"Atmega128", 25, 256}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST(SimTargetFlash, AClassicPartHasNoPageBufferAndTakesOnlyBytes) {
    SimOptions O;
    O.TargetType = 5; // AT90S8515
    SimHost H(O);
    ASSERT_TRUE(H.ProgMode());
    H.Send({0xD2});
    H.Read();
    EXPECT_EQ(H.Ask({0xF0, 0x00, 0xF1, 0x00, 0xF9, 0x00, 0xF5, 1, 2, 3, 4, 5, 6, 7, 8}, 1),
              (std::vector<int32_t>{36}));
    EXPECT_EQ(H.Ask({0xD8}, 1), (std::vector<int32_t>{21}));
    EXPECT_EQ(H.Box().Target().Flash()[0], 0xFF);
    EXPECT_EQ(H.Ask({0xF0, 0x00, 0xF1, 0x00, 0xF9, 0x00, 0xF2, 0x42}, 1), (std::vector<int32_t>{0x42}));
}

} // namespace
} // namespace vortan::sim
