// The real libftdi1 driver under the USB wrapper and the port layer, linked against a fake of
// the library: search, set-up after the open, purge, read buffering, a device pulled out during
// a run and found again.
#include "port/backends/LibFtdiDriver.h"

#include "FakeLibFtdi.h"
#include "config/CoTypVar.h"
#include "port/ComRt.h"
#include "protocol/Progrout.h"
#include "sim/SimLink.h"
#include "support/ScriptedPeer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace vortan {
namespace {

using test::FakeFtdiChip;
using test::FakeLibFtdi;
using test::ScriptedPeer;

bool Contains(const std::vector<std::string>& Calls, const std::string& Call) {
    return std::find(Calls.begin(), Calls.end(), Call) != Calls.end();
}

class LibFtdiStack : public ::testing::Test {
  protected:
    LibFtdiStack() { Com.CreateCom(); }

    FakeFtdiChip& PlugBox(const std::string& Description = "VORTAN") { return Bus.Plug(Description, &Box); }

    FakeClock Clk;
    FakeLibFtdi Bus{Clk};
    ScriptedPeer Box{Clk};
    ScriptedPeer Serial{Clk};
    LibFtdiDriver Ftdi;
    D2XXUnit Usb{Ftdi};
    ComPortMap Ports{ProgramFolder{"no-such-folder"}, [] { return std::vector<std::string>{"dev-a"}; }};
    std::vector<std::string> Log;
    ComRt Com{Serial, Usb, Clk, Ports, [this](const std::string& T, int32_t) { Log.push_back(T); }};
};

struct SearchCase {
    const char* Name;
    std::vector<std::string> Devices;
    int Opened; // index of the device that gets the bytes, -1 = the COM port
};

void PrintTo(const SearchCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Search : public LibFtdiStack, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Search, OpensTheFirstDescriptionInPriorityOrder) {
    std::vector<std::unique_ptr<ScriptedPeer>> Peers;
    for (const std::string& D : GetParam().Devices) {
        Peers.push_back(std::make_unique<ScriptedPeer>(Clk));
        Bus.Plug(D, Peers.back().get());
    }
    Com.OpenCom(1, 115200);
    Com.OutCom(0xC1);
    for (std::size_t I = 0; I < Peers.size(); ++I)
        EXPECT_EQ(Peers[I]->Sent.size(), static_cast<int>(I) == GetParam().Opened ? 1u : 0u)
            << "device " << I;
    EXPECT_EQ(Com.D2XXAkt, GetParam().Opened >= 0);
    EXPECT_EQ(Serial.OpenCalls, GetParam().Opened >= 0 ? 0 : 1);
    // Every device is named in the log once, in the first pass, up to the match.
    // The first pass ("VORTAN") names every device up to its match.
    const int Opened = GetParam().Opened;
    const bool FirstPassMatch = Opened >= 0 && GetParam().Devices[Opened] == "VORTAN";
    const std::size_t Logged = FirstPassMatch ? Opened + 1 : GetParam().Devices.size();
    std::vector<std::string> Expected;
    for (std::size_t I = 0; I < Logged; ++I)
        Expected.push_back("FT_Device_String : /" + GetParam().Devices[I] + "/");
    EXPECT_EQ(Log, Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Search,
    ::testing::Values(
        SearchCase{"VortanBeatsAnEarlierCable", {"USB <-> Serial Cable", "VORTAN"}, 1},
        SearchCase{"TwoConvertersTheFirstWins", {"USB <-> Serial Converter", "USB <-> Serial Converter"}, 0},
        SearchCase{"CableBeatsKesto", {"Kesto Vortan", "USB <-> Serial Cable"}, 1},
        SearchCase{"KestoAlone", {"FT232R USB UART", "Kesto Vortan"}, 1},
        SearchCase{"VortanSecond", {"FT232R USB UART", "VORTAN", "VORTAN"}, 1},
        SearchCase{"UnknownAdapterLeavesTheComPort", {"FT232R USB UART"}, -1},
        SearchCase{"CaseMatters", {"Vortan"}, -1}),
    [](const auto& Info) { return Info.param.Name; });

TEST_F(LibFtdiStack, OpenSetsTheTimerAndTheLineAfterTheChipsReset) {
    FakeFtdiChip& Chip = PlugBox();
    Com.OpenCom(1, 57600);
    const std::vector<std::string> Calls = Bus.TakeCalls();
    const auto Open = std::find(Calls.begin(), Calls.end(), "ftdi_usb_open_dev VORTAN");
    ASSERT_NE(Open, Calls.end());
    EXPECT_EQ(std::vector<std::string>(Open + 1, Calls.end()),
              (std::vector<std::string>{"ftdi_set_latency_timer 1", "ftdi_set_baudrate 57600",
                                        "ftdi_set_line_property 8,0,0", "ftdi_setflowctrl 0",
                                        "ftdi_setdtr_rts 1,1"}));
    EXPECT_EQ(Chip.LatencyMs, 1);
    EXPECT_EQ(Chip.Baud, 57600);
    EXPECT_EQ(Chip.Dtr, 1);
    EXPECT_EQ(Chip.Rts, 1);

    // The reply waits for the 1 ms timer, not the 16 ms one.
    Box.OnByte = [](uint8_t) { return std::vector<uint8_t>{0xA4}; };
    Com.OutCom(0xC1);
    EXPECT_EQ(Com.InCom(), 0xA4);
    EXPECT_EQ(Clk.NowMs(), 1);
    EXPECT_TRUE(Contains(Bus.TakeCalls(), "ftdi_write_data 193"));
}

TEST_F(LibFtdiStack, ClearInComDropsALateReplyInTheChipAndInTheDriver) {
    PlugBox();
    Com.OpenCom(1, 115200);
    // The command's answer comes after its wait has run out.
    Com.OutCom(0xC6);
    EXPECT_EQ(Com.InComFst(), -1);
    Box.Replies = {0x53};
    Com.ClearInCom();
    EXPECT_TRUE(Contains(Bus.TakeCalls(), "ftdi_tciflush"));
    Box.OnByte = [](uint8_t) { return std::vector<uint8_t>{0xA4}; };
    Com.OutCom(0xC1);
    EXPECT_EQ(Com.InCom(), 0xA4) << "the late reply must not pass for this one";

    // Bytes the driver has already taken from the chip go as well.
    Box.OnByte = nullptr;
    Box.Replies = {1, 2};
    Clk.Advance(5);
    ASSERT_EQ(Usb.Get_USB_Device_QueueStatus(), FT_OK);
    ASSERT_EQ(Usb.FT_Q_Bytes, 2u);
    ASSERT_EQ(Usb.Purge_USB_Device_Rx(), FT_OK);
    ASSERT_EQ(Usb.Get_USB_Device_QueueStatus(), FT_OK);
    EXPECT_EQ(Usb.FT_Q_Bytes, 0u);
}

TEST_F(LibFtdiStack, OneReadServesTheFollowingReceivesUntilASend) {
    PlugBox();
    Com.OpenCom(1, 115200);
    Box.Replies = {1, 2, 3, 4, 5};
    EXPECT_EQ(Com.InCom(), 1);
    const int Reads = Bus.ReadCalls;
    EXPECT_EQ(Com.InCom(), 2);
    EXPECT_EQ(Bus.ReadCalls, Reads) << "served from the buffer";
    Com.OutCom(0xC1);
    Box.Replies = {9};
    EXPECT_EQ(Com.InCom(), 9) << "the send dropped 3, 4, 5";
}

TEST_F(LibFtdiStack, DevicePulledOutDuringARunFailsAtOnceAndIsFoundAgain) {
    FakeFtdiChip& First = PlugBox();
    Com.OpenCom(1, 115200);
    Com.CloseCom();
    // A later command: the link runs, so the open does nothing.
    Com.OpenCom(1, 115200);
    Box.OnByte = [](uint8_t) { return std::vector<uint8_t>{0xA4}; };
    Com.OutCom(0xC1);
    EXPECT_EQ(Com.InCom(), 0xA4);

    Bus.Unplug(First);
    Com.OutCom(0xC1);
    EXPECT_EQ(Com.InCom(), -1);
    EXPECT_FALSE(Com.D2XXRun);
    Bus.TakeCalls();
    const int64_t Before = Clk.NowMs();
    Com.OutCom(0xC1);
    EXPECT_EQ(Com.InCom(), -1);
    EXPECT_EQ(Clk.NowMs(), Before) << "a failed link answers at once";
    EXPECT_TRUE(Bus.TakeCalls().empty()) << "and sends nothing";
    Com.CloseCom();

    // Plugged in again: the first search finds it, after the dead handle was closed.
    PlugBox();
    Com.OpenCom(1, 115200);
    EXPECT_TRUE(Com.D2XXRun);
    const std::vector<std::string> Calls = Bus.TakeCalls();
    const auto Close = std::find(Calls.begin(), Calls.end(), "ftdi_usb_close");
    const auto Find = std::find(Calls.begin(), Calls.end(), "ftdi_usb_find_all");
    EXPECT_LT(Close, Find);
    Com.OutCom(0xC1);
    EXPECT_EQ(Com.InCom(), 0xA4);
    EXPECT_EQ(Serial.OpenCalls, 0) << "no fall-back to the COM port";
}

TEST_F(LibFtdiStack, BoxSimulatorAnswersTheHandshakeOverTheWholeStack) {
    sim::SimLink Sim(Clk);
    Sim.Open("usb", 115200);
    Bus.Plug("VORTAN", &Sim);
    Settings S;
    Progrout P{Com, S};
    Com.OpenCom(S.AktPort, 115200);
    ASSERT_TRUE(P.TestProgrammerReady());
    EXPECT_EQ(S.ProgrTyp, VORTAN_ID);
    EXPECT_TRUE(P.InitProgMode());
    Com.CloseCom();
}

} // namespace
} // namespace vortan
