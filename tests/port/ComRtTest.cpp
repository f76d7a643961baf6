// The port layer over its two links: USB search, buffering, failure states, serial path, trace.
#include "port/ComRt.h"

#include "config/CoTypVar.h"
#include "port/FakeFtdiDriver.h"
#include "support/ScriptedPeer.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

using test::ScriptedPeer;

struct LogLine {
    std::string Txt;
    int32_t Data;
    bool operator==(const LogLine&) const = default;
};

class ComRtTest : public ::testing::Test {
  protected:
    ComRtTest() { Com.CreateCom(); }

    void AddUsb(const std::string& Description) { Ftdi.Devices.push_back({Description, &Box}); }
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> T;
        for (const auto& L : Log)
            T.push_back(L.Txt);
        return T;
    }

    FakeClock Clk;
    ScriptedPeer Serial{Clk};
    ScriptedPeer Box{Clk};
    FakeFtdiDriver Ftdi{Clk};
    D2XXUnit Usb{Ftdi};
    // COMn is the n-th of three listed ports; no program folder map.
    ComPortMap Ports{ProgramFolder{"no-such-folder"}, [] {
                         return std::vector<std::string>{"dev-a", "dev-b", "dev-c"};
                     }};
    std::vector<LogLine> Log;
    ComRt Com{Serial, Usb, Clk, Ports, [this](const std::string& T, int32_t D) { Log.push_back({T, D}); }};
};

TEST(GetPortName, NamesComOneToTenAndFallsBackToComOne) {
    const std::pair<int32_t, const char*> Cases[] = {{1, "COM1"}, {3, "COM3"},  {10, "COM10"},
                                                     {0, "COM1"}, {11, "COM1"}, {-1, "COM1"}};
    for (const auto& [Nr, Name] : Cases)
        EXPECT_EQ(GetPortName(Nr), Name) << Nr;
}

struct SearchCase {
    const char* Name;
    std::vector<std::string> Devices;
    std::string Opened; // empty: the serial port is used
    std::vector<std::string> Logged;
};

class UsbSearch : public ComRtTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(UsbSearch, OpensTheFirstDescriptionInPriorityOrderAndLogsTheFirstPass) {
    for (const auto& D : GetParam().Devices)
        AddUsb(D);
    Com.OpenCom(2, 115200);

    EXPECT_EQ(Ftdi.OpenedDescription, GetParam().Opened);
    EXPECT_EQ(Com.D2XXAkt, !GetParam().Opened.empty());
    EXPECT_EQ(Com.D2XXRun, !GetParam().Opened.empty());
    EXPECT_TRUE(Com.CpOpen);
    EXPECT_EQ(Serial.OpenCalls, GetParam().Opened.empty() ? 1 : 0);
    if (GetParam().Opened.empty()) {
        EXPECT_EQ(Serial.Path, "dev-b");
        EXPECT_EQ(Serial.Baud, 115200);
    } else {
        EXPECT_EQ(Ftdi.LatencyMs, 1) << "the 16 ms default would delay every reply";
    }
    std::vector<std::string> Expected;
    for (const auto& D : GetParam().Logged)
        Expected.push_back("FT_Device_String : /" + D + "/");
    EXPECT_EQ(LogTexts(), Expected);
}

const std::string Long55 = "VORTAN" + std::string(49, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, UsbSearch,
    ::testing::Values(SearchCase{"BoxNameBeatsEarlierCable",
                                 {"USB <-> Serial Cable", "VORTAN"},
                                 "VORTAN",
                                 {"USB <-> Serial Cable", "VORTAN"}},
                      SearchCase{"TwinConvertersLowestIndex",
                                 {"USB <-> Serial Converter", "USB <-> Serial Converter"},
                                 "USB <-> Serial Converter",
                                 {"USB <-> Serial Converter", "USB <-> Serial Converter"}},
                      SearchCase{"DevicesAfterTheMatchUnlogged", {"VORTAN", "Other"}, "VORTAN", {"VORTAN"}},
                      SearchCase{"CableBeatsKesto",
                                 {"Kesto Vortan", "USB <-> Serial Cable"},
                                 "USB <-> Serial Cable",
                                 {"Kesto Vortan", "USB <-> Serial Cable"}},
                      SearchCase{"ExactCaseOnly", {"vortan"}, "", {"vortan"}},
                      SearchCase{"LongDescriptionCutTo49", {Long55}, "", {Long55.substr(0, 49)}},
                      SearchCase{"NoDevice", {}, "", {}}),
    [](const auto& Info) { return Info.param.Name; });

TEST_F(ComRtTest, RunningUsbLinkLeavesTheComPortAlone) {
    AddUsb("VORTAN");
    Com.OpenCom(1, 115200);
    Com.CloseCom();
    Com.OpenCom(3, 115200);
    Com.OutCom(0xC1);

    EXPECT_EQ(Serial.OpenCalls, 0);
    EXPECT_TRUE(Serial.Sent.empty());
    EXPECT_EQ(Box.Sent, (std::vector<uint8_t>{0xC1}));
    EXPECT_EQ(Ftdi.CloseCalls, 0) << "a working USB device stays open across CloseCom";
}

TEST_F(ComRtTest, WithoutUsbFirstTheComPortIsOpenedThoughABoxAnswersOnUsb) {
    AddUsb("VORTAN");
    Com.UsbFirst = false;
    Com.OpenCom(3, 115200);
    Com.OutCom(0xC1);

    EXPECT_FALSE(Com.D2XXAkt);
    EXPECT_EQ(Ftdi.OpenedDescription, "");
    EXPECT_EQ(Serial.Path, "dev-c");
    EXPECT_EQ(Serial.Sent, (std::vector<uint8_t>{0xC1}));
    EXPECT_TRUE(Box.Sent.empty());
}

TEST_F(ComRtTest, MultiByteSendsAreOneUsbWriteEach) {
    AddUsb("VORTAN");
    Com.OpenCom(1, 115200);
    TDatAry DA{};
    for (int I = 0; I < 32; ++I)
        DA[I] = 100 + I;
    Com.OutCom4Bt(1, 2, 3, 4);
    Com.OutCom8Bt(1, 2, 3, 4, 5, 6, 7, 0x1FF);
    Com.OutCom32DBt(231, DA);
    const uint8_t Seq[] = {0xF5, 7, 8};
    Com.OutComSeq(Seq, 3);

    ASSERT_EQ(Ftdi.Writes.size(), 4u);
    EXPECT_EQ(Ftdi.Writes[0], (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(Ftdi.Writes[1], (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 0xFF}));
    ASSERT_EQ(Ftdi.Writes[2].size(), 33u);
    EXPECT_EQ(Ftdi.Writes[2][0], 231);
    EXPECT_EQ(Ftdi.Writes[2][1], 100);
    EXPECT_EQ(Ftdi.Writes[2][32], 131);
    EXPECT_EQ(Ftdi.Writes[3], (std::vector<uint8_t>{0xF5, 7, 8}));
}

TEST_F(ComRtTest, OneUsbReadServesFollowingReceivesUntilASendDropsTheRest) {
    AddUsb("VORTAN");
    Com.OpenCom(1, 115200);
    Box.Replies = {10, 11, 12, 13, 14};

    EXPECT_EQ(Com.InCom(), 10);
    EXPECT_EQ(Ftdi.ReadCalls, 1);
    const int32_t Queries = Ftdi.QueueCalls;
    EXPECT_EQ(Com.InCom(), 11);
    EXPECT_EQ(Ftdi.QueueCalls, Queries) << "served from the buffer";

    Com.OutCom(0xC0);
    const int64_t Before = Clk.NowMs();
    EXPECT_EQ(Com.InCom(), -1) << "the three unread bytes went with the send";
    EXPECT_EQ(Clk.NowMs() - Before, COM_WAIT);
}

TEST_F(ComRtTest, FiveBufferedBytesComeOutInOrderWithoutAskingTheDriver) {
    AddUsb("VORTAN");
    Com.OpenCom(1, 115200);
    Box.Replies = {1, 2, 3, 4, 5};
    std::vector<int32_t> Got;
    for (int I = 0; I < 5; ++I)
        Got.push_back(Com.InCom());
    EXPECT_EQ(Got, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Ftdi.ReadCalls, 1);
}

TEST_F(ComRtTest, ClearInComOnUsbDropsTheBufferSoTheNextReceiveAsksTheDriver) {
    AddUsb("VORTAN");
    Com.OpenCom(1, 115200);
    Box.Replies = {7, 8, 9};
    EXPECT_EQ(Com.InCom(), 7);
    Com.ClearInCom();
    Box.Replies = {42};
    EXPECT_EQ(Com.InCom(), 42);
    EXPECT_EQ(Ftdi.ReadCalls, 2);
}

struct WaitCase {
    const char* Name;
    bool OverUsb;
    int Routine; // 0 InCom, 1 InComFst, 2 InComDly(1234)
    int64_t Waited;
};

class SilentBox : public ComRtTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SilentBox, ReceiveGivesMinusOneAfterItsWait) {
    if (GetParam().OverUsb) AddUsb("VORTAN");
    Com.OpenCom(1, 115200);
    const int64_t Before = Clk.NowMs();
    const int32_t R = GetParam().Routine == 0   ? Com.InCom()
                      : GetParam().Routine == 1 ? Com.InComFst()
                                                : Com.InComDly(1234);
    EXPECT_EQ(R, -1);
    EXPECT_EQ(Clk.NowMs() - Before, GetParam().Waited);
    if (GetParam().OverUsb) {
        EXPECT_EQ(Ftdi.QueueCalls, GetParam().Waited) << "one poll per millisecond";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentBox,
    ::testing::Values(WaitCase{"SerialInCom", false, 0, 500}, WaitCase{"SerialInComFst", false, 1, 30},
                      WaitCase{"SerialInComDly", false, 2, 1234}, WaitCase{"UsbInCom", true, 0, 500},
                      WaitCase{"UsbInComFst", true, 1, 30}, WaitCase{"UsbInComDly", true, 2, 1234}),
    [](const auto& Info) { return Info.param.Name; });

TEST_F(ComRtTest, PortThatCannotBeOpenedDropsSendsAndAnswersAtOnce) {
    Serial.FailOpen = true;
    Com.OpenCom(1, 115200);
    Com.OutCom(0xC1);
    Com.ClearInCom();
    EXPECT_EQ(Com.InCom(), -1);
    EXPECT_EQ(Clk.NowMs(), 0);
    EXPECT_TRUE(Serial.Sent.empty());
}

TEST_F(ComRtTest, PortMissingFromTheSystemIsNeverOpened) {
    Com.OpenCom(7, 115200); // only three ports listed
    EXPECT_EQ(Serial.OpenCalls, 0);
    EXPECT_EQ(Com.InCom(), -1);
    EXPECT_EQ(Clk.NowMs(), 0);
}

TEST_F(ComRtTest, FailedQueueStatusStopsTheUsbLinkUntilAReopen) {
    AddUsb("VORTAN");
    Com.OpenCom(1, 115200);
    Ftdi.FailQueueStatus = true;
    EXPECT_EQ(Com.InCom(), -1);
    EXPECT_TRUE(Com.D2XXAkt);
    EXPECT_FALSE(Com.D2XXRun);

    // Failed: sends dropped, receives -1 at once.
    Box.Replies = {5};
    Com.OutCom(0xC1);
    const int64_t Before = Clk.NowMs();
    EXPECT_EQ(Com.InCom(), -1);
    EXPECT_EQ(Clk.NowMs(), Before);
    EXPECT_EQ(Ftdi.Writes.size(), 0u);

    // Device gone: no reopen, and no fall-back to the COM port either.
    Ftdi.Devices.clear();
    Com.OpenCom(1, 115200);
    EXPECT_FALSE(Com.D2XXRun);
    EXPECT_EQ(Serial.OpenCalls, 0);

    // Back again: the next open finds it.
    Com.CloseCom();
    AddUsb("VORTAN");
    Ftdi.FailQueueStatus = false;
    Com.OpenCom(1, 115200);
    EXPECT_TRUE(Com.D2XXRun);
    EXPECT_EQ(Com.InCom(), 5);
}

// A fresh start inside one conversation stays on the device it has: a working one keeps its
// handle and drops stale input, a lost one is never swapped for whatever the name leads to now.
TEST_F(ComRtTest, ReopenKeepsTheSerialDeviceAndNeverReplacesALostOne) {
    Com.OpenCom(3, 115200);
    Serial.Replies = {0x42};
    Com.ReopenCom();
    EXPECT_EQ(Serial.OpenCalls, 1);
    EXPECT_EQ(Serial.Purges, 1);
    EXPECT_EQ(Com.InComFst(), -1) << "the stale byte was dropped";
    EXPECT_FALSE(Com.LinkLost());

    Serial.Gone = true;
    Com.ReopenCom();
    EXPECT_EQ(Serial.OpenCalls, 1);
    EXPECT_EQ(Serial.Purges, 1);
    EXPECT_TRUE(Com.LinkLost());
    EXPECT_TRUE(Serial.IsOpen()) << "the lost device stays the link's until the conversation closes it";
}

TEST_F(ComRtTest, ReopenAfterAFailedUsbLinkSearchesNoFurther) {
    AddUsb("VORTAN");
    Com.OpenCom(1, 115200);
    Com.ReopenCom();
    EXPECT_EQ(Ftdi.PurgeCalls, 1);
    EXPECT_FALSE(Com.LinkLost());
    Ftdi.FailQueueStatus = true;
    EXPECT_EQ(Com.InComFst(), -1);
    EXPECT_TRUE(Com.LinkLost());
    // A second chip by the same description answers now: still no search, no open.
    Ftdi.FailQueueStatus = false;
    AddUsb("VORTAN");
    const int32_t Closes = Ftdi.CloseCalls;
    Com.ReopenCom();
    EXPECT_FALSE(Com.D2XXRun);
    EXPECT_EQ(Ftdi.CloseCalls, Closes);
    EXPECT_EQ(Serial.OpenCalls, 0);
}

TEST_F(ComRtTest, CloseComClosesAFailedUsbDevice) {
    AddUsb("VORTAN");
    Com.OpenCom(1, 115200);
    Ftdi.FailQueueStatus = true;
    Com.InComFst();
    Com.DbgOn = true;
    Com.CloseCom();
    EXPECT_EQ(Ftdi.Opened, -1);
    EXPECT_FALSE(Com.CpOpen);
    EXPECT_EQ(LogTexts().back(), "Close_USB_Device");
}

TEST_F(ComRtTest, SerialLinkSendsPurgesAndReceives) {
    Com.OpenCom(3, 9600);
    EXPECT_EQ(Serial.Path, "dev-c");
    EXPECT_EQ(Serial.Baud, 9600);
    Serial.OnByte = [](uint8_t B) { return std::vector<uint8_t>{static_cast<uint8_t>(B + 1)}; };
    Com.OutCom4Bt(1, 2, 3, 4);
    EXPECT_EQ(Serial.Writes.back(), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(Com.InCom(), 2);
    Com.ClearInCom();
    EXPECT_EQ(Serial.Purges, 1);
    EXPECT_EQ(Com.InComFst(), -1);
    Com.DestroyCom();
    EXPECT_FALSE(Serial.IsOpen());
}

TEST_F(ComRtTest, TraceLinesWhileTheSwitchIsOn) {
    Com.DbgOn = true;
    Com.CreateCom();
    Com.OpenCom(1, 115200);
    Serial.Replies = {0x0A};
    Com.OutCom(0x1AB);
    const uint8_t Seq[] = {0xF5, 0x0C};
    Com.OutComSeq(Seq, 2);
    // 254 5A: coded 0x00; 255 33: coded 0x80. The trace shows them decoded.
    Com.OutCom4Bt(0xFE, 0x5A, 0xFF, 0x33);
    Com.OutCom4Bt(1, 2, 3, 4);
    Com.OutCom8Bt(0xEF, 0x7E, 0xEE, 5, 0xEF, 0x7F, 0xEE, 0x7F);
    TDatAry DA{};
    DA[0] = 0x11;
    DA[31] = 0x22;
    Com.OutCom32DBt(0xE7, DA);
    Com.InCom();
    Com.InComFst();
    Com.ClearInCom();
    Com.CloseCom();

    std::string Block = "OutCom1C32Dbt : E7  /  11";
    for (int I = 1; I < 31; ++I)
        Block += "  00";
    Block += "  22";
    const std::vector<LogLine> Expected = {
        {"CreateCom", NO_LOG_DATA},
        {"OpenCom   Port : COM1   Baud: ", 115200},
        {"OutCom  : AB", NO_LOG_DATA},
        {"OutCom  : F5", NO_LOG_DATA},
        {"OutCom  : 0C", NO_LOG_DATA},
        {"OutCom4 : FE  00  FF  80", NO_LOG_DATA},
        {"OutCom4 : 01  02  03  04", NO_LOG_DATA},
        {"OutCom8 : EF  7E  EE  05  EF  7F  EE  7F", NO_LOG_DATA},
        {Block, NO_LOG_DATA},
        {"InCom  :  0A", NO_LOG_DATA},
        {"InComF :  FFFFFFFF", NO_LOG_DATA},
        {"ClearInCom", NO_LOG_DATA},
        {"CloseCom", NO_LOG_DATA},
    };
    EXPECT_EQ(Log, Expected);
}

TEST_F(ComRtTest, NoTraceWhileTheSwitchIsOff) {
    Com.OpenCom(1, 115200);
    Com.OutCom(1);
    Com.InCom();
    Com.CloseCom();
    EXPECT_TRUE(Log.empty());
}

TEST_F(ComRtTest, UsbTraceNamesTheDeviceAndTheReads) {
    Com.DbgOn = true;
    AddUsb("VORTAN");
    Com.OpenCom(1, 115200);
    Box.Replies = {0xC8};
    Com.OutCom(1); // no send lines on USB
    Com.InCom();
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"FT_Device_String : /VORTAN/",
                                                    "Open_USB_Device_By_Device_Description : VORTAN",
                                                    "ReadUsbDev  :  C8"}));
}

TEST_F(ComRtTest, ShortLatencyTimerLetsAReplyThroughWithinAMillisecond) {
    AddUsb("VORTAN");
    Ftdi.ModelLatency = true;
    Com.OpenCom(1, 115200);
    Box.OnByte = [](uint8_t) { return std::vector<uint8_t>{0xA4}; };
    Com.OutCom(0xC1);
    EXPECT_EQ(Com.InCom(), 0xA4);
    EXPECT_EQ(Clk.NowMs(), 1);
}

} // namespace
} // namespace vortan
