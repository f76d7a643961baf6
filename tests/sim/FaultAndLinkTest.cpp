// Requested faults and the in-process link's timing: every read is bounded.

#include "SimHost.h"
#include "sim/CommandLine.h"
#include "sim/StateFiles.h"

#include <gtest/gtest.h>
#include <set>

namespace vortan::sim {
namespace {

TEST(SimFaults, EachFaultShowsWhereItWasAsked) {
    SimOptions Drop;
    Drop.Faults.DropReplyN = 2;
    SimHost D(Drop);
    EXPECT_EQ(D.Ask({193, 193, 193}, 3), (std::vector<int32_t>{164, 164, -1}));

    SimOptions Silent;
    Silent.Faults.SilentAfterBytes = 3;
    SimHost S(Silent);
    EXPECT_EQ(S.Ask({192, 193, 193, 193, 193}, 3), (std::vector<int32_t>{164, 164, -1}));
    EXPECT_EQ(S.Box().Received().size(), 5u) << "the box still hears what it ignores";

    SimOptions Target;
    Target.Faults.SilentTargetAfter = 2;
    SimHost T(Target);
    EXPECT_EQ(T.Ask({208, 211, 211, 211}, 4), (std::vector<int32_t>{0x53, 0xFF, -1, -1}));
    EXPECT_EQ(T.Ask({193}, 1), (std::vector<int32_t>{164})) << "the box itself still answers";

    SimOptions Echo;
    Echo.Faults.WrongEchoFrom = 1;
    Echo.Faults.WrongEchoCount = 5;
    SimHost E(Echo);
    std::vector<uint8_t> Block(33, 0x01);
    Block[0] = 231;
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(E.Ask(Block, 1), (std::vector<int32_t>{33}));
    EXPECT_EQ(E.Ask(Block, 1), (std::vector<int32_t>{32}));
}

TEST(SimFaults, HostBytesAreLostOrCorruptedOnTheWayAndAReplyArrivesCorrupted) {
    SimOptions Lose;
    Lose.Faults.LoseHostByteN = 2;
    SimHost L(Lose);
    EXPECT_EQ(L.Ask({193, 193, 193}, 3), (std::vector<int32_t>{164, 164, -1}));
    EXPECT_EQ(L.Box().Received().size(), 3u) << "the host sent all three";

    SimOptions Corrupt;
    Corrupt.Faults.CorruptHostByteN = 2;
    Corrupt.Faults.CorruptHostMask = 0x03; // 193 arrives as 194, the version query
    SimHost C(Corrupt);
    EXPECT_EQ(C.Ask({193, 193, 193}, 5), (std::vector<int32_t>{164, 30, 3, 40, 164}));

    SimOptions Reply;
    Reply.Faults.CorruptReplyN = 2;
    Reply.Faults.CorruptReplyMask = 0x10;
    SimHost R(Reply);
    EXPECT_EQ(R.Ask({193, 193, 193}, 3), (std::vector<int32_t>{164, 164 ^ 0x10, 164}));
}

TEST(SimFaults, AVanishedBoxAnswersNothingNotEvenWorkInHandAndNoResetBringsItBack) {
    SimOptions O;
    O.Faults.VanishAfterBytes = 4;
    SimHost H(O);
    H.Link.SetPacing(false);
    // A sector erase answers after its work; the box vanishes with the next byte.
    H.Send({228, 0, 213});
    EXPECT_EQ(H.Box().State(), BoxState::Application);
    H.Send({193});
    EXPECT_EQ(H.Box().State(), BoxState::Vanished);
    EXPECT_EQ(H.Read(10000), -1);
    H.Box().Reset();
    EXPECT_EQ(H.Ask({193}, 1), (std::vector<int32_t>{-1}));
    EXPECT_NE(StateText(H.Box()).find("box=vanished\n"), std::string::npos);
}

// Parses one option into a fresh set of faults.
SimFaults FaultsOf(const std::string& Option) {
    ServerOptions O;
    std::string Error;
    const auto Space = Option.find(' ');
    EXPECT_TRUE(ParseCommandLine({Option.substr(0, Space), Option.substr(Space + 1)}, O, Error)) << Error;
    return O.Box.Faults;
}

TEST(SimFaults, ASeedDrawsOneFaultOfEveryKindInTurnWithinItsSpanAndNamesItsOption) {
    std::set<std::string> Kinds;
    for (uint64_t Seed = 1; Seed <= 400; ++Seed) {
        SimFaults F;
        F.Seed = Seed;
        F.SeedSpan = 50;
        const FaultInjector A(F), B(F);
        const std::string& Drawn = A.SeededFault();
        ASSERT_EQ(Drawn, B.SeededFault()) << "seed " << Seed;
        // The option it names asks for exactly the fault it set.
        SimFaults Asked = FaultsOf(Drawn);
        Asked.Seed = F.Seed;
        Asked.SeedSpan = F.SeedSpan;
        ASSERT_TRUE(A.Config() == Asked) << Drawn;
        const std::string At = Drawn.substr(Drawn.find(' ') + 1);
        const int64_t N = std::stoll(At.substr(0, At.find(':')));
        ASSERT_GE(N, 1) << Drawn;
        ASSERT_LE(N, 50) << Drawn;
        Kinds.insert(Drawn.substr(0, Drawn.find(' ')));
    }
    EXPECT_EQ(Kinds, (std::set<std::string>{"--drop-reply", "--corrupt-reply", "--wrong-echo",
                                            "--wrong-page-sum", "--silent-target", "--lose-host-byte",
                                            "--corrupt-host-byte", "--vanish-after"}));
}

TEST(SimLinkTiming, AMissingReplyCostsTheWholeTimeoutAndALateOneIsWaitedFor) {
    SimHost H;
    H.Link.SetPacing(false);
    EXPECT_EQ(H.Read(30), -1);
    EXPECT_EQ(H.Clk.NowMs(), 30);
    // The sector erase answers after its work: a short wait misses it, the reply stays on its way.
    H.Send({228, 0, 213});
    EXPECT_EQ(H.Read(500), -1);
    EXPECT_EQ(H.Read(10000), 6);
    EXPECT_LT(H.Clk.NowMs(), 30 + 10000);
}

TEST(SimLinkTiming, PurgeDropsOnlyWhatHasArrived) {
    SimHost H;
    H.Link.SetPacing(false);
    H.Send({193, 228, 0, 213});
    H.Link.Purge();
    EXPECT_EQ(H.Read(10000), 6) << "the erase reply was still on its way";
    EXPECT_EQ(H.Read(10), -1);
}

TEST(SimLinkTiming, EachByteCostsTenBitTimesAtTheOpenBaudRate) {
    SimHost H;
    H.Link.Open("COM1", 9600);
    H.Send(std::vector<uint8_t>(960, 192));
    EXPECT_EQ(H.Clk.NowMs(), 1000);
    H.Link.Close();
    EXPECT_FALSE(H.Link.Write(std::vector<uint8_t>{193}.data(), 1));
    EXPECT_EQ(H.Read(500), -1);
    EXPECT_EQ(H.Clk.NowMs(), 1000) << "a closed device answers at once";
}

} // namespace
} // namespace vortan::sim
