// The D2XX driver over a fake ftd2xx.dll whose one device echoes what it is sent, and without
// any library at all.
#include "port/backends/D2xxDriver.h"

#include "TempDir.h"
#include "port/ComRt.h"
#include "port/D2XXUnit.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

class NoPorts final : public PortResolver {
  public:
    std::string DevicePath(const std::string&) override { return {}; }
};

class NoSerial final : public SerialDevice {
  public:
    bool Open(const std::string&, int32_t) override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    bool Write(const uint8_t*, std::size_t) override { return false; }
    int32_t ReadByte(int32_t) override { return -1; }
    void Purge() override {}
};

using D2xxDriverTest = TempDirTest;

TEST_F(D2xxDriverTest, WithoutTheLibraryThereAreNoDevicesAndNothingOpens) {
    D2xxDriver Driver(Dir); // an empty folder, and System32 has no ftd2xx.dll
    EXPECT_FALSE(Driver.Loaded());
    uint32_t Count = 7;
    EXPECT_NE(Driver.DeviceCount(Count), FT_OK);
    EXPECT_EQ(Count, 0u);
    EXPECT_NE(Driver.OpenByDescription("VORTAN"), FT_OK);
    uint8_t Byte = 1;
    uint32_t Done = 9;
    EXPECT_EQ(Driver.Write(&Byte, 1, Done), FT_INVALID_HANDLE);
    EXPECT_EQ(Done, 0u);
}

TEST_F(D2xxDriverTest, ListsOpensAndReadsOnlyWhatIsQueued) {
    D2xxDriver Driver{std::filesystem::path(VORTAN_FAKE_FTD2XX_DIR)};
    ASSERT_TRUE(Driver.Loaded());
    uint32_t Count = 0;
    ASSERT_EQ(Driver.DeviceCount(Count), FT_OK);
    ASSERT_EQ(Count, 1u);
    std::string Description;
    ASSERT_EQ(Driver.DeviceDescription(0, Description), FT_OK);
    EXPECT_EQ(Description, "VORTAN");
    EXPECT_NE(Driver.DeviceDescription(1, Description), FT_OK);
    EXPECT_NE(Driver.OpenByDescription("Kesto Vortan"), FT_OK);
    ASSERT_EQ(Driver.OpenByDescription("VORTAN"), FT_OK);
    EXPECT_EQ(Driver.SetLatencyTimer(1), FT_OK);
    EXPECT_EQ(Driver.SetLine(115200), FT_OK);

    const uint8_t Sent[] = {0xC0, 0x01, 0xFF};
    uint32_t Written = 0;
    ASSERT_EQ(Driver.Write(Sent, 3, Written), FT_OK);
    EXPECT_EQ(Written, 3u);
    // The library's own read would wait for all 100 bytes; the driver asks only for the three.
    uint8_t Got[100] = {};
    uint32_t N = 0;
    ASSERT_EQ(Driver.Read(Got, sizeof Got, N), FT_OK);
    ASSERT_EQ(N, 3u);
    EXPECT_EQ(std::vector<uint8_t>(Got, Got + 3), std::vector<uint8_t>(Sent, Sent + 3));
    ASSERT_EQ(Driver.Write(Sent, 2, Written), FT_OK);
    EXPECT_EQ(Driver.PurgeRx(), FT_OK);
    uint32_t Queued = 9;
    EXPECT_EQ(Driver.QueueStatus(Queued), FT_OK);
    EXPECT_EQ(Queued, 0u);
    EXPECT_EQ(Driver.Close(), FT_OK);
    EXPECT_EQ(Driver.Close(), FT_INVALID_HANDLE);
}

// The port layer chooses the USB device by its description and stays on it.
TEST_F(D2xxDriverTest, ThePortLayerRunsOverTheLibrary) {
    D2xxDriver Driver{std::filesystem::path(VORTAN_FAKE_FTD2XX_DIR)};
    D2XXUnit Usb{Driver};
    NoSerial Sio;
    NoPorts Ports;
    SteadyClock Clk;
    ComRt Com(Sio, Usb, Clk, Ports, nullptr);
    Com.CreateCom();
    Com.OpenCom(3, 115200);
    ASSERT_TRUE(Com.D2XXAkt);
    Com.OutCom4Bt(1, 2, 3, 4);
    for (int32_t Expected : {1, 2, 3, 4})
        EXPECT_EQ(Com.InCom(), Expected);
    EXPECT_EQ(Com.InComFst(), -1);
    Com.CloseCom();
}

} // namespace
} // namespace vortan
