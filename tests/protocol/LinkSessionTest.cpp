// One conversation at a time: the session owns the link from open to close, and a second
// session while it lasts gets nothing. The frame of every box command runs on it.
#include "protocol/LinkSession.h"

#include "session/BoxRun.h"
#include "support/ScriptedPeer.h"
#include "support/SimRig.h"

#include <gtest/gtest.h>
#include <optional>

namespace vortan {
namespace {

using Box = test::SimRig;

TEST(LinkSession, ASecondSessionWhileOneHoldsTheLinkIsRefusedAndSendsNothing) {
    Box B;
    {
        // Holds the link until the enclosing block ends; its destructor closes the port.
        LinkSession First(B.P, LinkSession::Identify::Yes);
        ASSERT_TRUE(First.Ready());
        // Taken after the first handshake, so any later growth could only come from the second
        // session.
        const std::size_t Sent = B.Link.Box().Received().size();
        {
            // The inner block ends this session before the checks below, which therefore also
            // cover its destructor: ending a refused session must not close the port that First is
            // using.
            LinkSession Second(B.P, LinkSession::Identify::Yes);
            EXPECT_FALSE(Second.Owned());
            EXPECT_FALSE(Second.Ready());
            EXPECT_FALSE(Second.IdentifyBox());
            // On a session that doesn't own the link this has to do nothing; the byte count and
            // the open port are checked afterwards.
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
    // Zero makes the box silent from the very first byte, so the handshake gets no reply at all.
    Silent.Faults.SilentAfterBytes = 0;
    Box B(Silent);
    {
        LinkSession L(B.P, LinkSession::Identify::Yes);
        // Owning the link and being ready are separate: the session got the port, but the box
        // never identified itself. The port stays open until the session ends.
        EXPECT_TRUE(L.Owned());
        EXPECT_FALSE(L.Ready());
        EXPECT_TRUE(B.Com.CpOpen);
    }
    EXPECT_FALSE(B.Com.CpOpen);
    LinkSession Unasked(B.P);
    EXPECT_TRUE(Unasked.Ready()) << "without a handshake the session is ready once it owns the link";
}

// The frame as the windows, the command line and the fault matrix run it.
struct FrameCase {
    const char* Name;
    // False makes the simulated box silent from the start, so the frame ends before the work.
    bool BoxAnswers;
    TargetAfterRun Asked;                // the frame's option
    std::optional<TargetAfterRun> Later; // what the work says at its end, if anything
    BoxRunEnd End;
    bool WorkRuns;
    bool TargetHeld; // the target is still in programming mode (reset held) afterwards
};

class BoxRunFrame : public ::testing::TestWithParam<FrameCase> {};

// Runs one command through the frame and checks both what it reports and what the simulated target
// is left in, since a correct report alone would not show whether reset was let go.
TEST_P(BoxRunFrame, RunsTheWorkOnlyForAnAnsweringBoxAndLetsTheTargetGoAsTheRunSays) {
    const FrameCase& C = GetParam();
    sim::SimOptions O;
    if (!C.BoxAnswers) O.Faults.SilentAfterBytes = 0;
    Box B(O);
    bool Ran = false;
    const BoxRun R = RunBoxCommand(B.P,
                                   [&](LinkSession& L) {
                                       Ran = true;
                                       EXPECT_TRUE(B.Com.CpOpen);
                                       // Puts the target into programming mode, without which
                                       // keeping and releasing it would look the same afterwards.
                                       EXPECT_TRUE(L.Prog.InitProgMode());
                                       // What the work sets here replaces the option given to the
                                       // frame; without a Later value that option stands.
                                       if (C.Later) L.Target = *C.Later;
                                   },
                                   {LinkSession::Identify::Yes, C.Asked});
    EXPECT_EQ(R.End, C.End);
    EXPECT_EQ(Ran, C.WorkRuns);
    // Later wins over Asked: with Keep asked and Release set by the work, the result is Release.
    // If the work never ran, the result is Keep whatever was asked, as there was nothing to
    // release.
    EXPECT_EQ(R.Target, C.WorkRuns ? C.Later.value_or(C.Asked) : TargetAfterRun::Keep);
    EXPECT_EQ(B.Link.Box().Target().InProgMode(), C.TargetHeld);
    EXPECT_FALSE(B.Com.CpOpen) << "the link is closed on every path";
    // The temporary session takes the link and gives it back at the end of this statement.
    EXPECT_TRUE(LinkSession(B.P).Owned()) << "the link is free for the next command";
}

constexpr auto Keep = TargetAfterRun::Keep;
constexpr auto Release = TargetAfterRun::Release;

// The four answering cases cover both options, each alone and overruled by the work. In the silent
// case the target was never in programming mode, so it isn't held even though the result says
// Keep.
INSTANTIATE_TEST_SUITE_P(
    Frames, BoxRunFrame,
    ::testing::Values(FrameCase{"KeepHoldsTheTarget", true, Keep, std::nullopt, BoxRunEnd::Ran, true, true},
                      FrameCase{"ReleaseLetsItGo", true, Release, std::nullopt, BoxRunEnd::Ran, true, false},
                      FrameCase{"TheWorkAsksForTheRelease", true, Keep, Release, BoxRunEnd::Ran, true, false},
                      FrameCase{"TheWorkKeepsItAfterAll", true, Release, Keep, BoxRunEnd::Ran, true, true},
                      FrameCase{"SilentBoxRunsNothing", false, Release, std::nullopt, BoxRunEnd::NoBox, false,
                                false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BoxRunFrame, ACommandWhileAnotherHoldsTheLinkSendsNothing) {
    Box B;
    // Takes the link without a handshake, which is enough to make the command below end as
    // LinkBusy.
    LinkSession Holder(B.P);
    const std::size_t Sent = B.Link.Box().Received().size();
    bool Ran = false;
    const BoxRun R =
        RunBoxCommand(B.P, [&](LinkSession&) { Ran = true; }, {LinkSession::Identify::Yes, Release});
    EXPECT_EQ(R.End, BoxRunEnd::LinkBusy);
    EXPECT_FALSE(Ran);
    EXPECT_EQ(B.Link.Box().Received().size(), Sent);
    EXPECT_TRUE(B.Com.CpOpen) << "the holder's link stays open";
}

// A port that another program holds is no missing box: nothing runs, and the end says who
// holds it, in the user's language.
TEST(BoxRunFrame, APortHeldByAnotherProgramRunsNothingAndSaysWhoHasIt) {
    // Clock and peer are declared before the rig that uses them, so they outlive it.
    FakeClock Clk;
    test::ScriptedPeer Taken(Clk);
    // The open itself fails and a holder is named, which must be told apart from a box that
    // doesn't answer and from a link busy within this program.
    Taken.FailOpen = true;
    Taken.Holder = "vortan-cli, PID 4242";
    test::PortRig Rig(Clk, Taken);
    bool Ran = false;
    const BoxRun R = RunBoxCommand(Rig.P, [&](LinkSession&) { Ran = true; });
    EXPECT_EQ(R.End, BoxRunEnd::PortHeld);
    EXPECT_FALSE(Ran);
    EXPECT_EQ(PortHeldText(DEUTSCH, "COM1", R.HeldBy), "COM1 ist belegt von vortan-cli, PID 4242");
    // An empty holder name falls back to a general wording instead of leaving a gap in the
    // sentence.
    EXPECT_EQ(PortHeldText(ENGLISH, "COM1", ""), "COM1 is in use by another program");
}

} // namespace
} // namespace vortan
