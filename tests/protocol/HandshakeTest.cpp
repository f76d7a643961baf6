// Finding and identifying the box, and putting the target into programming mode.
#include "support/BoxLink.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vortan {
namespace {

// One attempt of the handshake as it goes on the line.
const std::vector<uint8_t> Attempt = {0xC0, 0xC0, 0xC0, 0xC0, 0xAA, 0x55, 0x5A,
                                      0xA5, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC1};

// Each attempt contains exactly one 0xC1, so counting that byte gives the number of attempts made.
long CountOf(const std::vector<uint8_t>& V, uint8_t B) {
    return std::count(V.begin(), V.end(), B);
}

// A script for the simulated box: one entry per identify request, and one answer to the probe,
// where -1 again means silence.
struct BoxAnswers {
    std::vector<int32_t> Identify; // reply to each $C1, -1 = none
    int32_t Probe = -1;
};

void Answer(test::BoxLink& L, BoxAnswers A) {
    // The script is copied into the callback and N lives on between calls, so successive 0xC1
    // bytes take successive entries. Once the list is used up, the box stays silent.
    L.Box.OnByte = [&L, A, N = std::size_t{0}](uint8_t B) mutable -> std::vector<uint8_t> {
        if (B == 0xC1) {
            const int32_t R = N < A.Identify.size() ? A.Identify[N++] : -1;
            return R >= 0 ? std::vector<uint8_t>{static_cast<uint8_t>(R)} : std::vector<uint8_t>{};
        }
        // Firmware version, bootloader version and storage code, in the order in which the
        // handshake stores them.
        if (B == 0xC2) return {7, 3, 40};
        if (B == 0xF1 && A.Probe >= 0) return {static_cast<uint8_t>(A.Probe)};
        return {};
    };
}

TEST(Handshake, OneAttemptIsIdleWakeUpIdleIdentify) {
    test::BoxLink L;
    Answer(L, {{164}});
    EXPECT_TRUE(L.P.InitProgrammer());
    std::vector<uint8_t> Expected = Attempt;
    Expected.push_back(0xC2);
    EXPECT_EQ(L.Box.Sent, Expected);
    EXPECT_EQ(L.Clk.NowMs(), 20) << "two 10 ms pauses, then immediate replies";
}

TEST(Handshake, BoxFoundInTheSecondAttemptReportsItsVersions) {
    test::BoxLink L;
    Answer(L, {{-1, 164}});
    EXPECT_TRUE(L.P.TestProgrammerReady());
    EXPECT_EQ(CountOf(L.Box.Sent, 0xC1), 2);
    EXPECT_EQ(L.Box.Sent.back(), 0xC2);
    EXPECT_EQ(L.S.ProgrTyp, VORTAN_ID);
    EXPECT_EQ(L.S.PgVers, 7);
    EXPECT_EQ(L.S.PgBlVers, 3);
    EXPECT_EQ(L.S.FlashCode, 40);
}

TEST(Handshake, BoxInItsBootloaderAnswersTheProbe) {
    test::BoxLink L;
    // All four identify attempts are used before the probe is sent, and its answer 10 settles that
    // this is the bootloader. The versions are not requested, so FlashCode stays 0.
    Answer(L, {{165, 165, 165, 165}, 10});
    EXPECT_TRUE(L.P.InitProgrammer());
    EXPECT_EQ(L.S.ProgrTyp, VORTAN_BL);
    EXPECT_EQ(CountOf(L.Box.Sent, 0xC1), 4);
    EXPECT_EQ(CountOf(L.Box.Sent, 0xC2), 0);
    EXPECT_EQ(L.Box.Sent.back(), 0xF1);
    EXPECT_EQ(L.S.FlashCode, 0);
}

TEST(Handshake, NoBoxGivesUpAfterFourAttemptsAndTheProbeWithinBoundedTime) {
    test::BoxLink L;
    // A stale value, so that the zero below proves a failed handshake clears it.
    L.S.PgVers = 9;
    EXPECT_FALSE(L.P.TestProgrammerReady());
    EXPECT_EQ(CountOf(L.Box.Sent, 0xC1), 4);
    EXPECT_EQ(L.Box.Sent.back(), 0xF1);
    EXPECT_EQ(L.S.ProgrTyp, -1) << "the last identify reply";
    EXPECT_EQ(L.S.PgVers, 0);
    // Each attempt costs two pauses of 10 ms and a 30 ms wait for the reply, and the probe waits
    // another 30 ms: 4 * 50 + 30 = 230.
    EXPECT_EQ(L.Clk.NowMs(), 4 * (10 + 10 + 30) + 30);
}

TEST(Handshake, WrongTypeIsNotABox) {
    test::BoxLink L;
    // Neither the identify value 162 nor the probe answer 21 is accepted, but ProgrTyp keeps the
    // 162 for the caller to see.
    Answer(L, {{162, 162, 162, 162}, 21});
    EXPECT_FALSE(L.P.InitProgrammer());
    EXPECT_EQ(L.S.ProgrTyp, 162);
}

TEST(ProgMode, TargetAnsweringSEntersProgrammingMode) {
    test::BoxLink L;
    Answer(L, {{164}});
    // Copied before the callback is replaced, so the new one can add an answer to 0xD0 and pass
    // every other byte on to the handshake script.
    auto Box = L.Box.OnByte;
    L.Box.OnByte = [Box](uint8_t B) { return B == 0xD0 ? std::vector<uint8_t>{0x53} : Box(B); };
    EXPECT_TRUE(L.P.InitProgMode());
    std::vector<uint8_t> Tail(L.Box.Sent.end() - 4, L.Box.Sent.end());
    EXPECT_EQ(Tail, (std::vector<uint8_t>{0xC0, 0xC0, 0xC0, 0xD0}));
}

TEST(ProgMode, SilentTargetFailsAfterItsWaitAndLateBytesAreDropped) {
    test::BoxLink L;
    Answer(L, {{164}});
    const int32_t PurgesBefore = L.Box.Purges;
    const int64_t Start = L.Clk.NowMs();
    EXPECT_FALSE(L.P.InitProgMode());
    // Handshake 20 ms, pause 10 ms, the unanswered wait, then 100 ms for late bytes.
    EXPECT_EQ(L.Clk.NowMs() - Start, 20 + 10 + 500 + 100);
    EXPECT_EQ(L.Box.Purges - PurgesBefore, 2 + 1 + 1);
}

TEST(ProgMode, NoBoxSendsNoProgrammingCommand) {
    test::BoxLink L;
    EXPECT_FALSE(L.P.InitProgMode());
    // Without a box, the call must stop before 0xD0, the byte that asks for programming mode.
    EXPECT_EQ(CountOf(L.Box.Sent, 0xD0), 0);
}

} // namespace
} // namespace vortan
