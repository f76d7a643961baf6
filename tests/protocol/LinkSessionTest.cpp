// One conversation at a time: the session owns the link from open to close, and a second
// session while it lasts gets nothing.
#include "protocol/LinkSession.h"

#include "port/ComRt.h"
#include "port/FakeFtdiDriver.h"
#include "sim/SimLink.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

struct Box {
    explicit Box(sim::SimOptions O = {}) : Link(Clk, O) { Com.CreateCom(); }

    FakeClock Clk;
    sim::SimLink Link;
    FakeFtdiDriver Ftdi{Clk};
    D2XXUnit Usb{Ftdi};
    ComPortMap Ports{ProgramFolder{"no-such-folder"}, [] { return std::vector<std::string>{"box"}; }};
    ComRt Com{Link, Usb, Clk, Ports, [](const std::string&, int32_t) {}};
    Settings S;
    Progrout P{Com, S};
};

TEST(LinkSession, ASecondSessionWhileOneHoldsTheLinkIsRefusedAndSendsNothing) {
    Box B;
    {
        LinkSession First(B.P, LinkSession::Identify::Yes);
        ASSERT_TRUE(First.Ready());
        const std::size_t Sent = B.Link.Box().Received().size();
        {
            LinkSession Second(B.P, LinkSession::Identify::Yes);
            EXPECT_FALSE(Second.Owned());
            EXPECT_FALSE(Second.Ready());
            EXPECT_FALSE(Second.IdentifyBox());
            Second.Reopen();
        }
        EXPECT_EQ(B.Link.Box().Received().size(), Sent) << "no byte of a second conversation";
        EXPECT_TRUE(B.Com.CpOpen) << "the refused session left the first one's link alone";
        EXPECT_TRUE(First.IdentifyBox());
    }
    EXPECT_FALSE(B.Com.CpOpen);
    LinkSession Next(B.P);
    EXPECT_TRUE(Next.Owned()) << "the link is free again once the first session ended";
}

TEST(LinkSession, ABoxThatDoesNotAnswerLeavesTheLinkClosedAfterTheSession) {
    sim::SimOptions Silent;
    Silent.Faults.SilentAfterBytes = 0;
    Box B(Silent);
    {
        LinkSession L(B.P, LinkSession::Identify::Yes);
        EXPECT_TRUE(L.Owned());
        EXPECT_FALSE(L.Ready());
        EXPECT_TRUE(B.Com.CpOpen);
    }
    EXPECT_FALSE(B.Com.CpOpen);
    LinkSession Unasked(B.P);
    EXPECT_TRUE(Unasked.Ready()) << "without a handshake the session is ready once it owns the link";
}

} // namespace
} // namespace vortan
