// The command set against the box simulator, over the COM path and over the fake FTDI chip.
#include "config/Catalogue.h"
#include "support/SimRig.h"

#include <gtest/gtest.h>
#include <numeric>

namespace vortan {
namespace {

// The box on the COM path, or behind an FTDI chip described "VORTAN".
struct SimBox : test::SimRig {
    // Both variants end in the same OpenCom call. For USB the simulated link is first opened and
    // listed as a chip, because OpenCom has to find it there; without a listed chip the COM path
    // is used.
    explicit SimBox(bool OverUsb = false, const sim::SimOptions& O = {}) : SimRig(O) {
        if (OverUsb) {
            Link.Open("usb", 115200);
            Ftdi.Devices.push_back({"VORTAN", &Link});
        }
        Com.OpenCom(1, 115200);
    }
};

// The parameter is true for the FTDI path and false for the COM path, so each test below runs once
// over either.
class BothLinks : public ::testing::TestWithParam<bool> {};

TEST_P(BothLinks, HandshakeReadsTheVersionsTheBoxWasStartedWith) {
    sim::SimOptions O;
    // Three different numbers, so that versions stored in each other's fields would be noticed.
    O.FirmwareVersion = 42;
    O.BootloaderVersion = 5;
    O.StorageCode = 38;
    SimBox B(GetParam(), O);
    ASSERT_TRUE(B.P.TestProgrammerReady());
    EXPECT_EQ(B.S.ProgrTyp, VORTAN_ID);
    EXPECT_EQ(B.S.PgVers, 42);
    EXPECT_EQ(B.S.PgBlVers, 5);
    EXPECT_EQ(B.S.FlashCode, 38);
    // Confirms that the run really used the path its parameter names.
    EXPECT_EQ(B.Com.D2XXAkt, GetParam());
}

TEST_P(BothLinks, PagesWrittenAndReadBackThroughTheTarget) {
    SimBox B(GetParam());
    // Taken from the simulator so that the page size matches the target being programmed.
    B.S.ProzTyp = B.Link.Box().Options().TargetType;
    const int32_t Page = GetProzPageByte(B.S.ProzTyp);
    ASSERT_TRUE(B.P.InitProgMode());
    // Has to come before the writes, since programming flash can only clear bits and an erase sets
    // them again.
    B.P.EraseAvr();
    // Two pages, so that the step from one page to the next is covered as well. Each turn loads
    // eight bytes.
    for (int32_t Adr = 0; Adr < 2 * Page; Adr += 8) {
        TDatAry DA{};
        for (int I = 0; I < 8; ++I)
            DA[I] = (Adr + I) * 7 & 0xFF;
        ASSERT_TRUE(B.P.MoveAvrPage(Adr, DA)) << Adr;
        // True once the last group of a page is loaded: with a page of 128 bytes, at Adr 120. The
        // page must be programmed before the next group starts filling the following one.
        if ((Adr + 8) % Page == 0) B.P.ProgAvrPage();
    }
    for (int32_t Adr = 0; Adr < 2 * Page; ++Adr)
        ASSERT_EQ(B.P.ReadAvrByte(Adr), (Adr * 7) & 0xFF) << Adr;
    B.P.ReleaseReset();
}

INSTANTIATE_TEST_SUITE_P(Links, BothLinks, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "Usb" : "Serial"; });

TEST(SimEndToEnd, FusesAndLockReachTheTarget) {
    sim::SimOptions O;
    O.TargetType = ATMEGA128;
    SimBox M(false, O);
    // The settings must name the same chip as the simulator, as they decide that all three fuse
    // bytes are sent.
    M.S.ProzTyp = ATMEGA128;
    ASSERT_TRUE(M.P.InitProgMode());
    M.P.ProgFuseBits(0xFD, 0xD9, 0xEF);
    EXPECT_EQ(M.Link.Box().Target().FuseLow(), 0xEF);
    EXPECT_EQ(M.Link.Box().Target().FuseHigh(), 0xD9);
    EXPECT_EQ(M.Link.Box().Target().FuseExt(), 0xFD);
    M.P.ProgAvrLock(0xFC);
    EXPECT_EQ(M.Link.Box().Target().LockBits(), 0xFC);
    EXPECT_EQ(M.P.ReadAvrByte(0), 0x00) << "a read-locked target reads 00h";
}

TEST(SimEndToEnd, AbsentTargetFailsProgrammingMode) {
    sim::SimOptions O;
    O.TargetPresent = false;
    SimBox B(false, O);
    EXPECT_FALSE(B.P.InitProgMode());
    // The box was identified although the call failed, so the failure comes from the target and
    // not from the link.
    EXPECT_EQ(B.S.ProgrTyp, VORTAN_ID);
}

// Gives each block its own content, for example Block(0)[0] = 0 and Block(1)[0] = 31, so swapped
// or repeated blocks show up. Neighbouring bytes differ, so no block is all 255 and skipped.
TDatAry Block(int32_t Seed) {
    TDatAry DA{};
    for (int I = 0; I < 32; ++I)
        DA[I] = (Seed * 31 + I * 13) & 0xFF;
    return DA;
}

// Returns void because the ASSERT macros require it. A failed assertion leaves only this helper;
// the calling test goes on.
void WriteSlot(SimBox& B, int32_t Sector, int Blocks) {
    B.P.SendFlashSect(Sector);
    B.P.ClrFlashSektor();
    ASSERT_TRUE(B.P.ResetFlashProg());
    // The sector is named twice, once for the erase and once after ResetFlashProg for the blocks
    // that follow.
    B.P.SendFlashSect(Sector);
    for (int K = 0; K < Blocks; ++K)
        ASSERT_TRUE(B.P.WriteVortanByteInFlash(Block(K))) << K;
    TDatAry FF;
    // An all-255 block takes the short path that sends no data, so the slot holds a skipped block
    // after the written ones.
    FF.fill(255);
    ASSERT_TRUE(B.P.WriteVortanByteInFlash(FF));
    ASSERT_TRUE(B.P.ProgFlashPageRest());
}

TEST(SimEndToEnd, SlotBlocksSurviveWrongEchoesThroughResynchronisation) {
    sim::SimOptions O;
    // Three wrong echoes fall within the four blocks, and every write must still report success.
    O.Faults.WrongEchoFrom = 2;
    O.Faults.WrongEchoCount = 3;
    SimBox B(false, O);
    ASSERT_TRUE(B.P.TestProgrammerReady());
    WriteSlot(B, 4, 4);

    // Looks into the simulator's storage directly, so the written data is checked without relying
    // on the read commands.
    const auto& Sector = B.Link.Box().Storage().Sector(4);
    for (int K = 0; K < 4; ++K)
        for (int I = 0; I < 32; ++I)
            ASSERT_EQ(Sector[K * 32 + I], Block(K)[I]) << K << " " << I;
    // Offset 128 is the first byte after the four blocks and belongs to the skipped one, so it is
    // still erased.
    EXPECT_EQ(Sector[4 * 32], 0xFF);
    // One such line is logged per wrong echo; the count of 3 proves that the faults took place and
    // were noticed.
    EXPECT_EQ(std::count_if(B.Log.begin(), B.Log.end(),
                            [](const test::LoggedLine& L) { return L.Txt == "Prüfsumme Ist  : "; }),
              3);

    // Read back in groups of 8 with their checksums.
    B.P.ResetFlashProg();
    B.P.SendFlashSect(4);
    // Sixteen groups of 8 bytes are 128, exactly the four blocks of 32.
    for (int G = 0; G < 16; ++G) {
        TDatAry DA{};
        ASSERT_TRUE(B.P.ReadByteFromFlash(DA)) << G;
        for (int I = 0; I < 8; ++I)
            ASSERT_EQ(DA[I], Sector[G * 8 + I]);
    }
}

TEST(SimEndToEnd, DmxChannelsAndTunnelLevel) {
    SimBox B;
    ASSERT_TRUE(B.P.TestProgrammerReady());
    B.P.DmxOnOff(true);
    // Fills every channel with a value that wraps at 256, for example channel 86 with 258 & 0xFF =
    // 2, so data with and without the top bit is sent.
    for (int32_t A = 0; A < 512; ++A)
        B.P.SetDmxDataByte(A * 3 & 0xFF, A);
    const auto& Ch = B.Link.Box().Line().Channels();
    for (int32_t A = 0; A < 512; ++A)
        ASSERT_EQ(Ch[A], A * 3 & 0xFF) << A;
    EXPECT_TRUE(B.Link.Box().Line().OutputRunning());
    B.P.OpenDmxTunnel();
    EXPECT_TRUE(B.Link.Box().Line().InTunnel());
    const int32_t Level = B.P.GetPgDmxBufferLevel();
    // Only the range is checked; a lower bound of 0 also rules out the -1 of an unanswered
    // request.
    EXPECT_GE(Level, 0);
    EXPECT_LE(Level, 100);
}

TEST(SimEndToEnd, BootloaderStartMakesTheBoxAnswerAsItsBootloader) {
    SimBox B;
    ASSERT_TRUE(B.P.TestProgrammerReady());
    B.P.BootloaderStarten();
    // The second handshake still succeeds, since a box in its bootloader counts as found; only
    // ProgrTyp tells the two apart.
    EXPECT_TRUE(B.P.TestProgrammerReady());
    EXPECT_EQ(B.S.ProgrTyp, VORTAN_BL);
}

} // namespace
} // namespace vortan
