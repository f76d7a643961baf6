// The fader console's desk against the simulated box on a fake clock, without its window.
#include "TempDir.h"
#include "WriteLimit.h"
#include "dmx/UFaderPult.h"
#include "support/SimRig.h"

#include <gtest/gtest.h>
#include <optional>

namespace vortan {
namespace {

// The order of the members matters. The references point into Rig, which must be built before
// them, and Session must be gone before the Rig it works on; C++ destroys members in reverse
// order.
class FaderPultTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        Session.emplace(Prog);
        // Drops whatever was sent while the session was being opened, so tests see only the desk's
        // own bytes.
        Link.Box().ClearReceived();
    }
    // One send tick as the window runs it after the faders were read.
    std::optional<SentChannel> Tick() {
        const auto Last = Desk.SendChanged(*Session);
        // The mirror holds what the box was last sent. It is brought up to date only after
        // sending; done earlier, it would hide the changes SendChanged looks for. With no result
        // nothing was sent and the mirror is right already.
        if (Last) Desk.SC_DmxMirror(false);
        return Last;
    }
    std::vector<uint8_t> TakeReceived() {
        std::vector<uint8_t> R = Link.Box().Received();
        Link.Box().ClearReceived();
        return R;
    }
    // The first 511 channels the box would put on the line.
    DmxArray BoxChannels() {
        // Entries from index 511 on stay 0, since the desk does not send them.
        DmxArray A{};
        for (std::size_t I = 0; I < DMX_SEND_COUNT; ++I)
            A[I] = Link.Box().Line().Channels()[I];
        return A;
    }

    test::SimRig Rig;
    FakeClock& Clk = Rig.Clk;
    sim::SimLink& Link = Rig.Link;
    Settings& S = Rig.S;
    Progrout& Prog = Rig.P;
    // Holds the link as the console's command does.
    std::optional<LinkSession> Session;
    UFaderPult Desk{S};
};

TEST_F(FaderPultTest, OnlyChangedChannelsGoOutAndTheBoxBufferFollows) {
    // With false the mirror takes over the desk's current values, so there is no difference left
    // to send.
    Desk.SC_DmxMirror(false);
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(TakeReceived().empty());

    // Fader 1 at the top.
    Desk.DmxAry[0] = 255;
    const auto Last = Tick();
    ASSERT_TRUE(Last);
    // LdaText takes the index and shows the channel number, one higher. The value is padded to six
    // places, so "Adr" stays in its column for 7 as for 255.
    EXPECT_EQ(LdaText(Last->Value, Last->Index), "Dat : 255   Adr 1");
    EXPECT_EQ(TakeReceived(), (std::vector<uint8_t>{224, 0, 235, 0, 237, 127}));

    // Two neighbours need the address once; a later channel needs it again.
    Desk.DmxAry[9] = 5;
    Desk.DmxAry[10] = 6;
    Desk.DmxAry[299] = 1;
    Tick();
    // The box moves on by one channel after each value, so index 10 needs no address of its own.
    // Index 299 does: 299 = 2 * 128 + 43, sent as 224, 43, 235, 2.
    EXPECT_EQ(TakeReceived(),
              (std::vector<uint8_t>{224, 9, 235, 0, 236, 5, 236, 6, 224, 43, 235, 2, 236, 1}));
    DmxArray Expect{};
    Expect[0] = 255;
    Expect[9] = 5;
    Expect[10] = 6;
    Expect[299] = 1;
    EXPECT_EQ(BoxChannels(), Expect);
    EXPECT_EQ(LdaText(7, 11), "Dat : 7     Adr 12");
}

TEST_F(FaderPultTest, AClearedMirrorResendsAll511Channels) {
    for (std::size_t I = 0; I < DMX_ARY_LEN; ++I)
        Desk.DmxAry[I] = static_cast<int32_t>(I % 256);
    // With true every channel counts as changed, even one whose value is 0.
    Desk.SC_DmxMirror(true);
    const auto Last = Tick();
    ASSERT_TRUE(Last);
    // The array has more entries than are sent: sending stops at index 510, and 4 + 2 * 511 bytes
    // are all that goes out.
    EXPECT_EQ(Last->Index, DMX_SEND_COUNT - 1);
    EXPECT_EQ(TakeReceived().size(), 4u + 2u * DMX_SEND_COUNT);
    DmxArray Expect{};
    std::copy(Desk.DmxAry.begin(), Desk.DmxAry.begin() + DMX_SEND_COUNT, Expect.begin());
    EXPECT_EQ(BoxChannels(), Expect);
    EXPECT_FALSE(Tick());
}

TEST_F(FaderPultTest, BlackoutZeroesItsChannelAndPutsTheValueBack) {
    Desk.SC_DmxMirror(false);
    Desk.DmxAry[4] = 200;
    Tick();
    // Takes the channel number 5 but stores the index 4 in the settings. The value 200 is
    // remembered, so the release can put it back.
    Desk.Blackout(true, 5);
    EXPECT_EQ(S.BlackoutAdr, 4);
    Tick();
    EXPECT_EQ(Link.Box().Line().Channels()[4], 0);
    Desk.Blackout(false, 5);
    Tick();
    EXPECT_EQ(Link.Box().Line().Channels()[4], 200);
    // Releasing without an earlier blackout puts nothing back.
    Desk.OldBlackout = -1;
    Desk.Blackout(false, 5);
    EXPECT_EQ(Desk.DmxAry[4], 200);
}

// A time of 10 is 1000 ms. Toggle one switches each 1000 ms. Toggle two first switches after 1000
// ms and then each 2050 ms, at 3050 and 5100; the next would be at 7150, past the 6 seconds
// watched.
TEST_F(FaderPultTest, ToggleOneSwitchesEveryTAndToggleTwoEvery205PercentOfTAfterItsFirstSwitch) {
    // The toggle timers ran before: the time is known.
    S.ToggleTime = 10;
    for (const int N : {1, 2}) {
        SCOPED_TRACE(N);
        // A desk of its own for each round, so no toggle state is carried over.
        UFaderPult D{S};
        D.FaderToggleClick(N, 3);
        std::vector<std::pair<int64_t, int32_t>> Flips;
        const int64_t Start = Clk.NowMs();
        int64_t Next = Start + D.Toggles[static_cast<std::size_t>(N - 1)].IntervalMs;
        while (Next <= Start + 6000) {
            Clk.Advance(Next - Clk.NowMs());
            // True only when the channel was switched, so ticks in between are not recorded.
            if (D.FaderToggleTimer(N, 3, 10)) Flips.emplace_back(Clk.NowMs() - Start, D.DmxAry[2]);
            // The interval is read afresh after each tick, as the window's timer would have to
            // follow a changed one.
            Next = Clk.NowMs() + D.Toggles[static_cast<std::size_t>(N - 1)].IntervalMs;
        }
        const std::vector<std::pair<int64_t, int32_t>> Expect =
            N == 1 ? std::vector<std::pair<int64_t, int32_t>>{{1000, 0},   {2000, 255}, {3000, 0},
                                                              {4000, 255}, {5000, 0},   {6000, 255}}
                   : std::vector<std::pair<int64_t, int32_t>>{{1000, 0}, {3050, 255}, {5100, 0}};
        EXPECT_EQ(Flips, Expect);
        // Stopping puts the channel to 0 and stops the timer; later ticks change nothing.
        D.DmxAry[2] = 255;
        D.FaderToggleClick(N, 3);
        EXPECT_EQ(D.DmxAry[2], 0);
        EXPECT_FALSE(D.Toggles[static_cast<std::size_t>(N - 1)].TimerOn);
        EXPECT_FALSE(D.FaderToggleTimer(N, 3, 10));
    }
    // The toggle addresses are stored as channel numbers, unlike BlackoutAdr, which is an index.
    EXPECT_EQ(S.ToggleAdr1, 3);
    EXPECT_EQ(S.ToggleAdr2, 3);
}

TEST_F(FaderPultTest, FadeRunsUpAndDownRoundingHalvesToEven) {
    Desk.FadenChange(10);
    // The step is 255 / (2 * time): 255 / 20 = 12.75, and 255 / 102 = 2.5 for the time 51 below.
    EXPECT_DOUBLE_EQ(Desk.IncFd, 12.75);
    std::vector<int32_t> Values;
    for (int I = 0; I < 22; ++I) {
        Desk.FadeStep(2);
        Values.push_back(Desk.DmxAry[1]);
    }
    // Each step adds to the rounded value, not to an exact sum: 13 + 12.75 = 25.75 gives 26, and
    // 26 + 12.75 = 38.75 gives 39. An exact sum would give 38.25 and so 38.
    EXPECT_EQ(std::vector<int32_t>(Values.begin(), Values.begin() + 3), (std::vector<int32_t>{13, 26, 39}));
    // Step 19 reaches 247; step 20 would be 259.75 and is held at 255. From there the fade turns
    // round: 255 - 12.75 = 242.25 gives 242.
    EXPECT_EQ(Values[19], 255);
    EXPECT_EQ(Values[20], 242);
    EXPECT_FALSE(Desk.UpDownFade);

    // 2.5 per step: 2.5 -> 2, 4.5 -> 4, 6.5 -> 6.
    Desk.FadenChange(51);
    Values.clear();
    for (int I = 0; I < 3; ++I) {
        Desk.FadeStep(2);
        Values.push_back(Desk.DmxAry[1]);
    }
    EXPECT_EQ(Values, (std::vector<int32_t>{2, 4, 6}));
}

// A scene file is 566 numbers of four bytes, 2264 bytes, including the entries that are not sent
// to the box.
TEST_F(FaderPultTest, SceneFilesHoldTheWholeArrayAndShortOrMissingFilesChangeNothing) {
    Desk.DmxAry[0] = 0x01020304;
    Desk.DmxAry[565] = 255;
    ASSERT_TRUE(Desk.SaveDmxImage(Path(QuickSceneFile(2))));
    const std::string Raw = ReadBytes("DmxQuickImage_21.dat");
    ASSERT_EQ(Raw.size(), SCENE_FILE_BYTES);
    // The low byte comes first, whatever the machine. The last entry, 565, starts at byte 565 * 4
    // = 2260.
    EXPECT_EQ(Raw.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(Raw.substr(2260), std::string("\xFF\0\0\0", 4));

    // Channel values only from here on: a file value above 255 is refused (see SceneFileTest).
    Desk.DmxAry[0] = 4;
    ASSERT_TRUE(Desk.SaveDmxImage(Path(QuickSceneFile(2))));
    UFaderPult Other{S};
    Other.DmxAry.fill(9);
    WriteBytes("short.dat", Raw.substr(0, SCENE_FILE_BYTES - 1));
    EXPECT_FALSE(Other.LoadDmxImage(Path("short.dat")));
    EXPECT_FALSE(Other.LoadDmxImage(Path("missing.dat")));
    DmxArray Nines;
    Nines.fill(9);
    // A file one byte short must not leave the values it does hold in the array.
    EXPECT_EQ(Other.DmxAry, Nines);
    EXPECT_TRUE(Other.LoadDmxImage(Path("DmxQuickImage_21.dat")));
    EXPECT_EQ(Other.DmxAry, Desk.DmxAry);
    EXPECT_EQ(QuickSceneFile(1), "DmxQuickImage_11.dat");
    EXPECT_EQ(QuickSceneFile(4), "DmxQuickImage_41.dat");
}

TEST_F(FaderPultTest, AMissingSceneIsNoRefusalAndTheWorkingSceneIsThenCreated) {
    // A scene that was not yet saved is a normal state and gives no message. For the working scene
    // it also leaves saving allowed; only a file that is there and refused blocks it.
    EXPECT_EQ(Desk.LoadScene(Path(QuickSceneFile(3))), "");
    EXPECT_EQ(Desk.OpenWorkScene(Path(WORK_SCENE_FILE)), "");
    EXPECT_TRUE(Desk.SaveWorkScene(Path(WORK_SCENE_FILE)));
    EXPECT_EQ(ReadBytes(WORK_SCENE_FILE).size(), SCENE_FILE_BYTES);
    WriteBytes(QuickSceneFile(3), "short");
    EXPECT_EQ(
        Desk.LoadScene(Path(QuickSceneFile(3))),
        "DmxQuickImage_31.dat konnte nicht geladen werden (nicht lesbar, zu kurz oder ein Wert über 255).");
}

TEST_F(FaderPultTest, SceneThatCannotBeWrittenLeavesTheStoredSceneWhole) {
    Desk.DmxAry.fill(7);
    ASSERT_TRUE(Desk.SaveDmxImage(Path(QuickSceneFile(1))));
    // The disk fills up while the new scene is written.
    Desk.DmxAry.fill(8);
    {
        // 16 bytes are far less than the 2264 of a scene, so writing breaks off partway.
        VORTAN_WRITE_LIMIT(Full, 16);
        EXPECT_FALSE(Desk.SaveDmxImage(Path(QuickSceneFile(1))));
    }

    // Read back with a second desk, because the first already holds the 8s that were not saved.
    UFaderPult Other{S};
    ASSERT_TRUE(Other.LoadDmxImage(Path(QuickSceneFile(1))));
    DmxArray Sevens;
    Sevens.fill(7);
    EXPECT_EQ(Other.DmxAry, Sevens);
}

// What a scene file must hold for the console to take it: a whole record of channel values.
struct SceneFileCase {
    const char* Name;
    std::string Bytes;
    bool Taken;
};
void PrintTo(const SceneFileCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// The entries count 0 to 255 over and over, with one replaced. SceneRecord(0, 0) is the plain
// pattern, as entry 0 is 0 anyway.
std::string SceneRecord(int32_t Index, int32_t Value) {
    DmxArray A;
    for (std::size_t I = 0; I < A.size(); ++I)
        A[I] = static_cast<int32_t>(I % 256);
    A[static_cast<std::size_t>(Index)] = Value;
    const SceneBytes Raw = EncodeScene(A);
    return std::string(Raw.begin(), Raw.end());
}

class SceneFileTest : public TempDirTest, public ::testing::WithParamInterface<SceneFileCase> {};

TEST_P(SceneFileTest, TakesAWholeRecordOfChannelValuesOrChangesNothing) {
    const SceneFileCase& C = GetParam();
    WriteBytes("scene.dat", C.Bytes);
    Settings S;
    UFaderPult Desk{S};
    // 9 marks an untouched entry, so a load that gave up halfway would show its traces.
    Desk.DmxAry.fill(9);
    EXPECT_EQ(Desk.LoadDmxImage(Path("scene.dat")), C.Taken);
    for (std::size_t I = 0; I < Desk.DmxAry.size(); ++I)
        ASSERT_EQ(Desk.DmxAry[I], C.Taken ? static_cast<int32_t>(I % 256) : 9) << I;
}

// OpenWorkScene has to run first: its verdict decides whether SaveWorkScene may write.
TEST_P(SceneFileTest, AWorkingSceneThatIsNotTakenIsSaidAndNeverWrittenOver) {
    const SceneFileCase& C = GetParam();
    WriteBytes(WORK_SCENE_FILE, C.Bytes);
    Settings S;
    S.Language = 2;
    UFaderPult Desk{S};
    const std::string Said = Desk.OpenWorkScene(Path(WORK_SCENE_FILE));
    Desk.DmxAry.fill(0);
    EXPECT_EQ(Desk.SaveWorkScene(Path(WORK_SCENE_FILE)), C.Taken);
    if (C.Taken) {
        EXPECT_EQ(Said, "");
        // The save writes a bare record: a byte order mark or extra bytes from the old file are
        // gone.
        EXPECT_EQ(ReadBytes(WORK_SCENE_FILE), std::string(SCENE_FILE_BYTES, '\0'));
        return;
    }
    EXPECT_EQ(Said,
              "StdDmxAry02.dat could not be loaded (unreadable, too short or a value above 255). The file is "
              "left as it is on exit.");
    EXPECT_EQ(ReadBytes(WORK_SCENE_FILE), C.Bytes);
}

// The length counts from behind a byte order mark. The last case has 3 + 2263 = 2266 bytes, more
// than a record needs, yet is refused as one byte short. Values are checked up to entry 565,
// beyond the 511 channels sent.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneFileTest,
    ::testing::Values(SceneFileCase{"Record", SceneRecord(0, 0), true},
                      SceneFileCase{"ByteOrderMarkBeforeTheRecord", "\xEF\xBB\xBF" + SceneRecord(0, 0), true},
                      SceneFileCase{"MoreBytesAfterTheRecord", SceneRecord(0, 0) + "tail", true},
                      SceneFileCase{"ValueOf1000", SceneRecord(17, 1000), false},
                      SceneFileCase{"ValueOf256InTheLastChannel", SceneRecord(565, 256), false},
                      SceneFileCase{"NegativeValue", SceneRecord(3, -1), false},
                      SceneFileCase{"ShortAfterAByteOrderMark",
                                    "\xEF\xBB\xBF" + SceneRecord(0, 0).substr(0, SCENE_FILE_BYTES - 1),
                                    false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace vortan
