// The bytes each command puts on the line, from the box protocol's worked examples.
#include "config/Catalogue.h"
#include "support/BoxLink.h"

#include <functional>
#include <gtest/gtest.h>

namespace vortan {
namespace {

// One exchange with the box: Replies are queued first, Run then issues the commands, and Expected
// must equal everything that went out. Replies defaults to empty, so a case whose commands need no
// answer, or that tests silence, leaves it out.
struct ByteCase {
    const char* Name;
    // Each call gets a fresh link. Besides issuing commands, Run may set the chip or programmer
    // type in L.S beforehand and check state that the sent bytes don't show, such as the number of
    // purges.
    std::function<void(test::BoxLink&)> Run;
    std::vector<uint8_t> Expected;
    std::vector<uint8_t> Replies = {};
};

class CommandBytes : public ::testing::TestWithParam<ByteCase> {};

TEST_P(CommandBytes, SendsExactlyTheseBytes) {
    test::BoxLink L;
    // Queued before Run because a command reads its reply while it runs; a reply added later would
    // come after the command had already given up.
    L.Box.Replies.assign(GetParam().Replies.begin(), GetParam().Replies.end());
    GetParam().Run(L);
    // Compares the whole vector, so a surplus byte fails as surely as a missing one, and an empty
    // Expected proves that the command stayed silent.
    EXPECT_EQ(L.Box.Sent, GetParam().Expected);
}

// Only the first eight entries are set and the rest stay zero. The values add up to 1 + 2 + ... +
// 8 = 36, which is the checksum reply that makes a page load succeed.
TDatAry OneToEight() {
    TDatAry DA{};
    for (int I = 0; I < 8; ++I)
        DA[I] = I + 1;
    return DA;
}

// The name generator at the end turns Name into part of the test name, so names must be unique
// within a suite and hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Isp, CommandBytes,
    ::testing::Values(
        ByteCase{"ReadFollowsOnWithoutAddress",
                 [](auto& L) {
                     // The first read sends the address in three parts, 0x34, 0x12 and 0x00, and
                     // then the read byte 0xD3. The tracked address has then moved on to 0x1235,
                     // so the second read needs 0xD3 alone.
                     L.P.ReadAvrByte(0x1234);
                     L.P.ReadAvrByte(0x1235);
                 },
                 {0xF0, 0x34, 0xF1, 0x12, 0xF9, 0x00, 0xD3, 0xD3}, {1, 2}},
        ByteCase{"AddressZeroAlwaysResent",
                 [](auto& L) {
                     // Zero is not remembered the way other addresses are: both calls send the
                     // full three-part address.
                     L.P.SetAvrAdr(0);
                     L.P.SetAvrAdr(0);
                 },
                 {0xF0, 0, 0xF1, 0, 0xF9, 0, 0xF0, 0, 0xF1, 0, 0xF9, 0}},
        ByteCase{"SameAddressSentOnce",
                 [](auto& L) {
                     // The second call finds 5 already tracked and sends nothing, so the three
                     // parts appear once.
                     L.P.SetAvrAdr(5);
                     L.P.SetAvrAdr(5);
                 },
                 {0xF0, 5, 0xF1, 0, 0xF9, 0}},
        ByteCase{"PageLoad", [](auto& L) { L.P.MoveAvrPage(0x100, OneToEight()); },
                 {0xF0, 0x00, 0xF1, 0x01, 0xF9, 0x00, 0xF5, 1, 2, 3, 4, 5, 6, 7, 8}, {36}},
        ByteCase{"ByteProgram", [](auto& L) { L.P.ProgAvrByte(0x10203, 0x5A); },
                 {0xF0, 0x03, 0xF1, 0x02, 0xF9, 0x01, 0xF2, 0x5A}, {0x5A}},
        ByteCase{"FusesWithExtended",
                 [](auto& L) {
                     // The chip type has to be set before the call because it decides which fuse
                     // bytes exist. The arguments run extended, high, low, but the line carries
                     // them in reverse: 0xEF after 0xA0, 0xD9 after 0xA8, 0xFD after 0xA4.
                     L.S.ProzTyp = ATMEGA128;
                     L.P.ProgFuseBits(0xFD, 0xD9, 0xEF);
                 },
                 {0xF4, 0xAC, 0xF1, 0xA0, 0xF0, 0x00, 0xF6, 0xEF, 0xF1, 0xA8, 0xF6, 0xD9, 0xF1, 0xA4, 0xF6, 0xFD}},
        ByteCase{"FusesLowAndHigh",
                 [](auto& L) {
                     // This type has no extended fuse byte, so the 0xFD passed in never reaches
                     // the line.
                     L.S.ProzTyp = ATMEGA8;
                     L.P.ProgFuseBits(0xFD, 0xD9, 0xEF);
                 },
                 {0xF4, 0xAC, 0xF1, 0xA0, 0xF0, 0x00, 0xF6, 0xEF, 0xF1, 0xA8, 0xF6, 0xD9}},
        // Only the bytes asked for go out; the first one sent carries the held instruction bytes.
        ByteCase{"FusesNamedOnlyLowAndHighOfThree",
                 [](auto& L) {
                     L.S.ProzTyp = ATMEGA128;
                     // The mask decides, not the value: the extended argument 0x00 is left out
                     // because its flag is missing, although the chip has that byte.
                     L.P.ProgFuseBits(0x00, 0xD1, 0xE4, FUSE_LOW_BYTE | FUSE_HIGH_BYTE);
                 },
                 {0xF4, 0xAC, 0xF1, 0xA0, 0xF0, 0x00, 0xF6, 0xE4, 0xF1, 0xA8, 0xF6, 0xD1}},
        ByteCase{"FusesOnlyExtended",
                 [](auto& L) {
                     L.S.ProzTyp = ATMEGA128;
                     // With the extended byte going first, 0xA4 stands between 0xAC and 0x00,
                     // where the other cases have 0xA0.
                     L.P.ProgFuseBits(0xFD, 0xD9, 0xEF, FUSE_EXT_BYTE);
                 },
                 {0xF4, 0xAC, 0xF1, 0xA4, 0xF0, 0x00, 0xF6, 0xFD}},
        ByteCase{"TinyExtendedFuse",
                 [](auto& L) {
                     L.S.ProzTyp = TINY2313;
                     L.P.ProgFuseBits(0xFF, 0xDF, 0x64);
                 },
                 {0xF4, 0xAC, 0xF1, 0xA0, 0xF0, 0x00, 0xF6, 0x64, 0xF1, 0xA8, 0xF6, 0xDF, 0xF1, 0xA4, 0xF6, 0xFF}},
        ByteCase{"OneFuseByteOfTheAtmega161",
                 [](auto& L) {
                     // Only the low fuse byte goes out here; both the high and the extended
                     // argument are ignored.
                     L.S.ProzTyp = ATMEGA161;
                     L.P.ProgFuseBits(0xFD, 0xD9, 0xDA);
                 },
                 {0xF4, 0xAC, 0xF1, 0xA0, 0xF0, 0x00, 0xF6, 0xDA}},
        ByteCase{"NoFusesOnClassicParts",
                 [](auto& L) {
                     L.S.ProzTyp = AT90S8515;
                     L.P.ProgFuseBits(0xFD, 0xD9, 0xEF);
                     EXPECT_EQ(L.Box.Purges, 1) << "pending input is still discarded";
                 },
                 {}},
        ByteCase{"LockMega",
                 [](auto& L) {
                     // The lock byte takes the same route as a fuse byte, with 0xE0 as the second
                     // instruction byte; the classic part in the next case has a two-byte command
                     // of its own.
                     L.S.ProzTyp = ATMEGA8;
                     L.P.ProgAvrLock(0xFC);
                 },
                 {0xF4, 0xAC, 0xF1, 0xE0, 0xF0, 0x00, 0xF6, 0xFC}},
        ByteCase{"LockClassic",
                 [](auto& L) {
                     L.S.ProzTyp = AT90S8515;
                     L.P.ProgAvrLock(0xFC);
                 },
                 {0xF3, 0xFC}},
        ByteCase{"LedSilentOnTheBox",
                 [](auto& L) {
                     L.S.ProgrTyp = VORTAN_ID;
                     L.P.SetProgLed(VERLED);
                 },
                 {}},
        ByteCase{"LedOnOldProgrammer",
                 [](auto& L) {
                     // The programmer type decides whether the LED command exists at all. Here
                     // each call sends 0xE3 and a code: VERLED gives 0x24, and the unknown value
                     // 99 still sends something, 0x20.
                     L.S.ProgrTyp = STD8KPROG;
                     L.P.SetProgLed(VERLED);
                     L.P.SetProgLed(99);
                 },
                 {0xE3, 0x24, 0xE3, 0x20}},
        // Three releases and an identify behind them; unanswered, all of it once more.
        ByteCase{"ReleaseResetForgetsTheAddress",
                 [](auto& L) {
                     // Without the release in between, the second SetAvrAdr(7) would send nothing.
                     // Its three address parts at the end of Expected show that the tracked
                     // address was dropped.
                     L.P.SetAvrAdr(7);
                     L.P.ReleaseReset();
                     L.P.SetAvrAdr(7);
                 },
                 {0xF0, 7, 0xF1, 0, 0xF9, 0, 0xD1, 0xD1, 0xD1, 0xC1, 0xD1, 0xD1, 0xD1, 0xC1, 0xF0, 7, 0xF1, 0, 0xF9,
                  0}}),
    [](const auto& Info) { return Info.param.Name; });

// Addresses and masked sectors travel as seven-bit values: sector 130 becomes 130 - 128 = 2, and
// RAM address 16383 splits into 127 and 127, since 127 * 128 + 127 = 16383. TestFlash is the
// exception and sends 130 whole.
INSTANTIATE_TEST_SUITE_P(
    Storage, CommandBytes,
    ::testing::Values(ByteCase{"SectorMasked", [](auto& L) { L.P.SendFlashSect(130); }, {0xE4, 2}},
                      ByteCase{
                          "RamAddressTop", [](auto& L) { L.P.SetRamAdr(16383); }, {0xE0, 127, 0xE1, 127}},
                      ByteCase{"RamAddress128", [](auto& L) { L.P.SetRamAdr(128); }, {0xE0, 0, 0xE1, 1}},
                      ByteCase{"SectorCheckUnmasked", [](auto& L) { L.P.TestFlash(130); }, {0xE8, 130}, {6}},
                      ByteCase{"SkipAllFF",
                               [](auto& L) {
                                   // The array has no initial values, so fill must set every
                                   // entry. A block of nothing but 255 is replaced on the line by
                                   // the single byte 0xDD, and the reply 6 makes the call succeed.
                                   TDatAry DA;
                                   DA.fill(255);
                                   EXPECT_TRUE(L.P.WriteVortanByteInFlash(DA));
                               },
                               {0xDD},
                               {6}}),
    [](const auto& Info) { return Info.param.Name; });

// 224 carries the low seven address bits and 235 the rest, so channel 300 goes out as 44 and 2 (2
// * 128 + 44). Data follows 236 when its top bit is clear and 237 when it is set: 200 is sent as
// 237, 72.
INSTANTIATE_TEST_SUITE_P(
    Dmx, CommandBytes,
    ::testing::Values(
        ByteCase{"AddressZeroResent",
                 [](auto& L) {
                     // The tracked address already equals the target, yet the address is sent: a
                     // tracked zero doesn't count as known.
                     L.P.AktDmxAdr = 0;
                     L.P.SetDmxDataByte(200, 0);
                 },
                 {224, 0, 235, 0, 237, 72}},
        ByteCase{"AscendingChannelsShareTheAddress",
                 [](auto& L) {
                     // Writing channel 10 moves the tracked address to 11, so the second write is
                     // only its data command.
                     L.P.SetDmxDataByte(5, 10);
                     L.P.SetDmxDataByte(6, 11);
                 },
                 {224, 10, 235, 0, 236, 5, 236, 6}},
        ByteCase{"HighAddress", [](auto& L) { L.P.SetDmxDataByte(1, 300); }, {224, 44, 235, 2, 236, 1}},
        ByteCase{"HandshakeForgetsTheDmxAddress",
                 [](auto& L) {
                     L.P.SetDmxDataByte(5, 10);
                     // Set to the very channel written below, so that the address could be skipped
                     // if the handshake had not forgotten it.
                     L.P.AktDmxAdr = 11;
                     L.Box.OnByte = [](uint8_t B) {
                         return B == 0xC1 ? std::vector<uint8_t>{164} : std::vector<uint8_t>{};
                     };
                     L.P.TestProgrammerReady();
                     // Drops the bytes of the first write and the handshake, leaving Expected to
                     // cover only the write that follows.
                     L.Box.Sent.clear();
                     L.P.SetDmxDataByte(6, 11);
                 },
                 {224, 11, 235, 0, 236, 6}},
        ByteCase{"TunnelHighByte", [](auto& L) { L.P.SendByteOverTunnel(129); }, {239, 1}},
        ByteCase{"TunnelOutOfRangeDropped",
                 [](auto& L) {
                     // Both values lie just outside 0 to 255, and nothing is sent for either, not
                     // even a truncated byte.
                     L.P.SendByteOverTunnel(256);
                     L.P.SendByteOverTunnel(-1);
                 },
                 {}},
        ByteCase{"TunnelFourInOneWrite",
                 [](auto& L) {
                     // Each value gets its own prefix, 239 for those of 128 and above and 238
                     // below: 254 becomes 239, 126 and 5 becomes 238, 5. All eight bytes must
                     // leave in a single write.
                     L.P.Send4ByteOverTunnel(254, 5, 255, 127);
                     EXPECT_EQ(L.Box.Writes.size(), 1u);
                 },
                 {239, 126, 238, 5, 239, 127, 238, 127}},
        ByteCase{"TunnelOpen", [](auto& L) { L.P.OpenDmxTunnel(); }, {206, 239, 112, 239, 112, 239, 42,
                                                                      239, 37,  238, 90,  239, 1,   239,
                                                                      112, 239, 112, 239, 112, 239, 112}},
        ByteCase{"OutputOnOff",
                 [](auto& L) {
                     L.P.DmxOnOff(true);
                     L.P.DmxOnOff(false);
                 },
                 {205, 197, 196}},
        ByteCase{"BufferLevel", [](auto& L) { L.P.GetPgDmxBufferLevel(); }, {199}, {64}},
        ByteCase{"BootloaderStart",
                 [](auto& L) {
                     // Starts from a known address to show that the bootloader start resets it to
                     // -1, which stands for no known address.
                     L.P.AktAdr = 5;
                     L.P.BootloaderStarten();
                     EXPECT_EQ(L.P.AktAdr, -1);
                     EXPECT_EQ(L.Box.Purges, 1);
                 },
                 {202}}),
    [](const auto& Info) { return Info.param.Name; });

TEST(CommandResults, PageLoadChecksumDecidesAndAddressMovesByEight) {
    const std::pair<uint8_t, bool> Cases[] = {{36, true}, {35, false}};
    for (const auto& [Reply, Ok] : Cases) {
        test::BoxLink L;
        L.Box.Replies = {Reply};
        EXPECT_EQ(L.P.MoveAvrPage(0x100, OneToEight()), Ok);
        // The tracked address moves from 0x100 to 0x108 even when the checksum is wrong, so a
        // caller that repeats a load must pass the address again.
        EXPECT_EQ(L.P.AktAdr, 0x108);
    }
    test::BoxLink L;
    TDatAry FF{};
    std::fill(FF.begin(), FF.begin() + 8, 0xFF);
    // Eight times 255 is 2040, or 0x7F8, and only the low byte 0xF8 is compared. This one reply is
    // used up by the first load, which leaves the second without an answer.
    L.Box.Replies = {0xF8};
    EXPECT_TRUE(L.P.MoveAvrPage(0, FF));
    EXPECT_FALSE(L.P.MoveAvrPage(8, FF)) << "no reply is a failed load";
}

TEST(CommandResults, BufferLevelInPercent) {
    // The level is scaled from 0..127 and cut off, not rounded: 64 * 100 / 127 gives 50, and 1
    // gives 0. The reply -1 stands for a silent box and comes back as -1, distinct from an empty
    // buffer.
    const std::pair<int32_t, int32_t> Cases[] = {{127, 100}, {64, 50}, {1, 0}, {0, 0}, {-1, -1}};
    for (const auto& [Reply, Percent] : Cases) {
        test::BoxLink L;
        if (Reply >= 0) L.Box.Replies = {static_cast<uint8_t>(Reply)};
        EXPECT_EQ(L.P.GetPgDmxBufferLevel(), Percent) << Reply;
    }
}

TEST(CommandResults, FlashReadGroupComparesTheChecksum) {
    const std::pair<uint8_t, bool> Cases[] = {{0xF8, true}, {0xF7, false}};
    for (const auto& [Sum, Ok] : Cases) {
        test::BoxLink L;
        // Eight data bytes come first and their checksum last; the sum is 0xF8, as for a page of
        // the same bytes.
        L.Box.Replies = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, Sum};
        TDatAry DA{};
        EXPECT_EQ(L.P.ReadByteFromFlash(DA), Ok);
        EXPECT_EQ(L.Box.Sent, (std::vector<uint8_t>{0xD6}));
        EXPECT_EQ(DA[7], 0xFF) << "data kept even when the sum is wrong";
    }
    test::BoxLink Silent;
    TDatAry DA{};
    EXPECT_FALSE(Silent.P.ReadByteFromFlash(DA));
    // A negative first entry is what separates silence from a wrong checksum, since both return
    // false.
    EXPECT_LT(DA[0], 0) << "the caller sees the box did not answer";
}

TEST(CommandResults, StorageWaitsAreTheLongOnes) {
    test::BoxLink L;
    L.P.ClrFlashSektor();
    // Nothing is queued as a reply, so the fake clock shows the full time spent, without the test
    // really waiting.
    EXPECT_EQ(L.Clk.NowMs(), 10000);
    test::BoxLink T;
    EXPECT_FALSE(T.P.TestFlash(3));
    // A second link brings its own clock starting at zero, so the 12000 ms belong to TestFlash
    // alone.
    EXPECT_EQ(T.Clk.NowMs(), 1000 + 1000 + 10000);
}

} // namespace
} // namespace vortan
