// The fixture bootloader start and stop patterns as a DMX receiver would see them.
#include "support/BoxLink.h"

#include <array>
#include <gtest/gtest.h>

namespace vortan {
namespace {

// What the box transmits: its 512-channel buffer while output is on, with timing.
struct Transmission {
    std::array<uint8_t, 512> Frame;
    int64_t Ms;
};

// Follows the DMX commands on the line into a buffer; logs each output period.
class DmxReceiver {
  public:
    explicit DmxReceiver(FakeClock& Clk) : Clk(Clk) {}
    std::vector<uint8_t> Feed(uint8_t B) {
        if (Arg) {
            (this->*Arg)(B);
            Arg = nullptr;
        } else if (B == 0xE0) {
            Arg = &DmxReceiver::Low;
        } else if (B == 0xEB) {
            Arg = &DmxReceiver::High;
        } else if (B == 0xEC || B == 0xED) {
            Bit7 = B == 0xED ? 0x80 : 0;
            Arg = &DmxReceiver::Data;
        } else if (B == 0xC5) {
            Since = Clk.NowMs();
            Snapshot = Buf;
        } else if (B == 0xC4) {
            Sent.push_back({Snapshot, Clk.NowMs() - Since});
        }
        return {};
    }
    std::vector<Transmission> Sent;

  private:
    void Low(uint8_t B) { Adr = (Adr & ~0x7F) | B; }
    void High(uint8_t B) { Adr = (Adr & 0x7F) | (B << 7); }
    void Data(uint8_t B) { Buf[Adr++ % 512] = static_cast<uint8_t>(Bit7 | B); }

    FakeClock& Clk;
    void (DmxReceiver::*Arg)(uint8_t) = nullptr;
    int Adr = 0;
    uint8_t Bit7 = 0;
    std::array<uint8_t, 512> Buf{};
    std::array<uint8_t, 512> Snapshot{};
    int64_t Since = 0;
};

std::array<uint8_t, 512> Pattern(uint8_t Kind, uint8_t Type) {
    std::array<uint8_t, 512> F{};
    const uint8_t P[7] = {170, 90, 165, 85, 5, Kind, Type};
    std::copy(P, P + 7, F.begin());
    return F;
}

TEST(DmxPattern, StartSendsThePatternForFiveSecondsThenZeros) {
    test::BoxLink L;
    // Channels left over from the fader console must not leak into the pattern.
    L.P.SetDmxDataByte(99, 300);
    L.Box.Sent.clear();
    DmxReceiver Rx(L.Clk);
    L.Box.OnByte = [&Rx](uint8_t B) { return Rx.Feed(B); };
    L.P.StartBlOverDmx(17);
    ASSERT_EQ(Rx.Sent.size(), 2u);
    EXPECT_EQ(Rx.Sent[0].Frame, Pattern(10, 17));
    EXPECT_EQ(Rx.Sent[0].Ms, 5000);
    EXPECT_EQ(Rx.Sent[1].Frame, (std::array<uint8_t, 512>{}));
    EXPECT_EQ(Rx.Sent[1].Ms, 300);
    EXPECT_EQ(L.Clk.NowMs(), 5650);
    EXPECT_EQ(L.Box.Sent.front(), 205);
}

TEST(DmxPattern, StopUsesElevenAndShorterTimes) {
    test::BoxLink L;
    DmxReceiver Rx(L.Clk);
    L.Box.OnByte = [&Rx](uint8_t B) { return Rx.Feed(B); };
    L.P.StopBlOverDmx(200);
    ASSERT_EQ(Rx.Sent.size(), 2u);
    EXPECT_EQ(Rx.Sent[0].Frame, Pattern(11, 200));
    EXPECT_EQ(Rx.Sent[0].Ms, 1000);
    EXPECT_EQ(Rx.Sent[1].Frame, (std::array<uint8_t, 512>{}));
    EXPECT_EQ(Rx.Sent[1].Ms, 500);
    EXPECT_EQ(L.Box.Sent.back(), 196);
}

} // namespace
} // namespace vortan
