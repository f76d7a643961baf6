// Requested faults and the in-process link's timing: every read is bounded.

#include "SimHost.h"

#include <gtest/gtest.h>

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
