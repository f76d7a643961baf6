// DMX buffer, tunnel and the fixture bootloader on the simulated line.

#include "SimHost.h"
#include "sim/StateFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace vortan::sim {
namespace {

using Bytes = std::vector<uint8_t>;

void SetChannel(SimHost& H, int32_t Adr, uint8_t V) {
    H.Send({224, static_cast<uint8_t>(Adr & 0x7F), 235, static_cast<uint8_t>((Adr >> 7) & 0x7F),
            static_cast<uint8_t>(236 | (V >> 7)), static_cast<uint8_t>(V & 0x7F)});
}

void Tunnel(SimHost& H, const Bytes& Line) {
    Bytes Out;
    for (uint8_t B : Line) {
        Out.push_back(static_cast<uint8_t>(238 | (B >> 7)));
        Out.push_back(B & 0x7F);
    }
    H.Send(Out);
}

// Holds a frame on the line for Ms with the output on, then switches it off.
void Transmit(SimHost& H, const Bytes& First7, int64_t Ms) {
    H.Send({205});
    for (int32_t A = 0; A < 512; ++A)
        SetChannel(H, A, A < static_cast<int32_t>(First7.size()) ? First7[A] : 0);
    H.Send({197});
    H.Clk.SleepMs(Ms);
    H.Send({196});
}

void WaitForEmptyTunnel(SimHost& H) {
    for (int I = 0; I < 1000 && H.Ask({199}, 1)[0] > 0; ++I)
        H.Clk.SleepMs(1);
}

TEST(SimDmx, DataBytesCarryTheirEighthBitInTheCommandAndTheAddressAdvances) {
    SimHost H;
    H.Send({224, 0, 235, 0, 237, 72});         // 200 at channel 1
    H.Send({224, 10, 235, 0, 236, 5, 236, 6}); // 5 and 6 at 11 and 12
    H.Send({224, 44, 235, 2, 236, 1});         // 1 at address 300
    const auto& Ch = H.Box().Line().Channels();
    EXPECT_EQ(Ch[0], 200);
    EXPECT_EQ(Ch[10], 5);
    EXPECT_EQ(Ch[11], 6);
    EXPECT_EQ(Ch[300], 1);
    EXPECT_EQ(H.Box().Line().Address(), 301);
    H.Send({205, 197});
    EXPECT_TRUE(H.Box().Line().OutputRunning());
    H.Send({196});
    EXPECT_FALSE(H.Box().Line().OutputRunning());
    EXPECT_EQ(H.Read(30), -1) << "DMX commands have no reply";
}

TEST(SimDmx, TunnelLevelRisesWithForwardedBytesAndDrainsAtLineSpeed) {
    SimHost H;
    H.Link.SetPacing(false);
    H.Send({206});
    Tunnel(H, Bytes(100, 0x55));
    EXPECT_EQ(H.Ask({199}, 1), (std::vector<int32_t>{100}));
    // 44 us per byte on the line: 2 ms drain 45 bytes.
    H.Clk.SleepMs(2);
    EXPECT_EQ(H.Ask({199}, 1), (std::vector<int32_t>{55}));
    // The buffer is bounded: bytes beyond it are lost.
    Tunnel(H, Bytes(100, 0x55));
    EXPECT_EQ(H.Ask({199}, 1), (std::vector<int32_t>{127}));
    EXPECT_EQ(H.Box().Line().DroppedTunnelBytes(), 28);
    H.Clk.SleepMs(10);
    EXPECT_EQ(H.Ask({199}, 1), (std::vector<int32_t>{0}));
}

TEST(SimDmx, AnyOtherCommandByteEndsTunnelMode) {
    SimHost H;
    H.Send({206, 238, 1, 199});
    H.Read();
    EXPECT_TRUE(H.Box().Line().InTunnel());
    H.Send({192});
    EXPECT_FALSE(H.Box().Line().InTunnel());
    H.Clk.SleepMs(1);
    H.Send({238, 5});
    EXPECT_EQ(H.Ask({199}, 1), (std::vector<int32_t>{0})) << "pairs outside the tunnel are not forwarded";
}

// The conversation a host runs to update the fixtures of one type.
void UpdateFixture(SimHost& H, uint8_t Type, uint8_t V1, uint8_t V2, const Bytes& Image, int PageBytes) {
    Transmit(H, {170, 90, 165, 85, 5, 10, Type}, 5000);
    H.Clk.SleepMs(250);
    Transmit(H, {}, 300);
    H.Send({206});
    Tunnel(H, {240, 240, 170, 165, 90, 129, 240, 240, 240, 240});
    Tunnel(H, {245});
    Tunnel(H, EncodeWord(V1, V2));
    Tunnel(H, EncodeWord(0, 0));
    Tunnel(H, {249});
    Tunnel(H, {247});
    WaitForEmptyTunnel(H);
    H.Clk.SleepMs(5000);
    Tunnel(H, {245});
    for (std::size_t Page = 0; Page < Image.size(); Page += static_cast<std::size_t>(PageBytes)) {
        for (int W = 0; W < PageBytes; W += 2) {
            Tunnel(H, EncodeWord(Image[Page + static_cast<std::size_t>(W)],
                                 Image[Page + static_cast<std::size_t>(W) + 1]));
            if ((W / 2 + 1) % 8 == 0)
                while (H.Ask({199}, 1)[0] > 38)
                    H.Clk.SleepMs(5);
        }
        WaitForEmptyTunnel(H);
        H.Clk.SleepMs(50);
        Tunnel(H, {248});
        H.Clk.SleepMs(50);
    }
    Tunnel(H, {246});
    WaitForEmptyTunnel(H);
    H.Send({192}); // the host's handshake ends the tunnel
    Transmit(H, {170, 90, 165, 85, 5, 11, Type}, 1000);
    Transmit(H, {}, 500);
}

Bytes FixtureImage() {
    Bytes I(3 * 64);
    for (std::size_t A = 0; A < I.size(); ++A)
        I[A] = static_cast<uint8_t>(A * 31 + 200);
    return I;
}

TEST(SimFixture, BootloaderConversationProgramsTheFixtureAndItsNewVersion) {
    SimOptions O;
    O.FixtureType = 7;
    O.FixtureCpu = 20; // ATmega8, 64-byte pages
    O.FixtureVersion = 0x0100;
    SimHost H(O);
    const Bytes Img = FixtureImage();
    UpdateFixture(H, 7, 44, 1, Img, 64);
    const DmxFixture& F = H.Box().Fixture();
    EXPECT_FALSE(F.InBootloader());
    EXPECT_TRUE(F.Started());
    EXPECT_EQ(F.Version(), 300);
    EXPECT_EQ(F.Erases(), 1);
    EXPECT_EQ(F.PagesProgrammed(), 3);
    EXPECT_TRUE(std::equal(Img.begin(), Img.end(), F.Flash().begin()));
    EXPECT_EQ(F.Flash()[Img.size()], 0xFF);
    EXPECT_EQ(H.Box().Line().DroppedTunnelBytes(), 0);
}

TEST(SimFixture, RefusesItsOwnVersionUnlessForcedAndIgnoresOtherDeviceTypes) {
    const struct {
        const char* Name;
        uint8_t PatternType, V1, V2;
        bool Programmed, Refused;
    } Cases[] = {
        {"same version", 7, 0x00, 0x01, false, true},
        {"forced with 255/255", 7, 255, 255, true, false},
        {"other device type", 8, 44, 1, false, false},
    };
    for (const auto& C : Cases) {
        SimOptions O;
        O.FixtureType = 7;
        O.FixtureVersion = 0x0100;
        SimHost H(O);
        const Bytes Img = FixtureImage();
        UpdateFixture(H, C.PatternType, C.V1, C.V2, Img, 64);
        const DmxFixture& F = H.Box().Fixture();
        EXPECT_EQ(F.Flash()[0] == Img[0], C.Programmed) << C.Name;
        EXPECT_EQ(F.Refused(), C.Refused) << C.Name;
        EXPECT_EQ(F.Version(), 0x0100) << C.Name;
        EXPECT_FALSE(F.InBootloader()) << C.Name;
    }
}

struct LayoutCase {
    const char* Name;
    int32_t Cpu;
    uint32_t FixturePage;     // 0: the controller's
    std::vector<int> Ignored; // of the three 64-byte pages the host sends
};
void PrintTo(const LayoutCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SimFixtureLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SimFixtureLayout, APageOffItsBoundaryOrLargerThanItsPageIsIgnored) {
    const LayoutCase& C = GetParam();
    SimOptions O;
    O.FixtureCpu = C.Cpu;
    O.FixturePage = C.FixturePage;
    SimHost H(O);
    const Bytes Img = FixtureImage();
    UpdateFixture(H, 7, 44, 1, Img, 64);
    const DmxFixture& F = H.Box().Fixture();
    EXPECT_TRUE(F.Started());
    EXPECT_EQ(F.PagesIgnored(), static_cast<int>(C.Ignored.size()));
    EXPECT_EQ(F.PagesProgrammed(), 3 - static_cast<int>(C.Ignored.size()));
    for (std::size_t A = 0; A < Img.size(); ++A) {
        const bool Lost = std::count(C.Ignored.begin(), C.Ignored.end(), static_cast<int>(A / 64)) > 0;
        ASSERT_EQ(F.Flash()[A], Lost ? 0xFF : Img[A]) << "address " << A;
    }
    EXPECT_NE(StateText(H.Box()).find("fixture-pages-ignored=" + std::to_string(C.Ignored.size()) + "\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SimFixtureLayout,
                         ::testing::Values(LayoutCase{"PagesOfItsOwnSize", 20, 0, {}},
                                           LayoutCase{"HalfPagesOnA128BytePart", 23, 0, {1}},
                                           LayoutCase{"PagesLargerThanItsOwn", 20, 32, {0, 1, 2}}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST(SimFixture, StopPatternLeavesTheBootloaderAndAShortPatternIsIgnored) {
    SimHost H;
    Transmit(H, {170, 90, 165, 85, 5, 10, 7}, 20);
    EXPECT_FALSE(H.Box().Fixture().InBootloader()) << "a glitch of one frame";
    Transmit(H, {170, 90, 165, 85, 5, 10, 7}, 5000);
    EXPECT_TRUE(H.Box().Fixture().InBootloader());
    Transmit(H, {170, 90, 165, 85, 5, 11, 7}, 1000);
    EXPECT_FALSE(H.Box().Fixture().InBootloader());
}

} // namespace
} // namespace vortan::sim
