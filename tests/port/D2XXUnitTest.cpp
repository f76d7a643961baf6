// The USB wrapper's description buffer, transfers and error report.
#include "port/D2XXUnit.h"

#include "port/FakeFtdiDriver.h"
#include "support/ScriptedPeer.h"

#include <cstring>
#include <gtest/gtest.h>

namespace vortan {
namespace {

class D2XXUnitTest : public ::testing::Test {
  protected:
    FakeClock Clk;
    test::ScriptedPeer Box{Clk};
    FakeFtdiDriver Ftdi{Clk};
    D2XXUnit Usb{Ftdi};
};

TEST_F(D2XXUnitTest, SetDeviceStringKeepsAtMost49Characters) {
    const std::string Sixty(60, 'A');
    Usb.SetDeviceString(Sixty);
    EXPECT_EQ(std::string(&Usb.FT_Device_String_Buffer[1]), Sixty.substr(0, 49));
    EXPECT_EQ(Usb.FT_Device_String_Buffer[50], '\0');

    Usb.SetDeviceString("VORTAN");
    EXPECT_EQ(std::string(&Usb.FT_Device_String_Buffer[1]), "VORTAN");
}

TEST_F(D2XXUnitTest, EmptyDescriptionIsTriedAsAnEmptyOpen) {
    Ftdi.Devices = {{"", &Box}, {"VORTAN", &Box}};
    Usb.SetDeviceString("VORTAN");
    EXPECT_EQ(Usb.Open_USB_Device_By_Device_Description("", 115200), FT_OK);
    EXPECT_EQ(Usb.FT_Device_String_Buffer[1], '\0');
    EXPECT_EQ(Ftdi.Opened, 0);
}

TEST_F(D2XXUnitTest, LongDescriptionComesBackCutTo49) {
    Ftdi.Devices = {{std::string(55, 'Z'), nullptr}, {"Short", nullptr}};
    ASSERT_EQ(Usb.GetFTDeviceCount(), FT_OK);
    EXPECT_EQ(Usb.FT_Device_Count, 2u);
    ASSERT_EQ(Usb.GetFTDeviceDescription(0), FT_OK);
    EXPECT_EQ(Usb.FT_Device_String, std::string(49, 'Z'));
    ASSERT_EQ(Usb.GetFTDeviceDescription(1), FT_OK);
    EXPECT_EQ(Usb.FT_Device_String, "Short");
    // A failed listing keeps the previous description.
    EXPECT_EQ(Usb.GetFTDeviceDescription(2), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(Usb.FT_Device_String, "Short");
}

TEST_F(D2XXUnitTest, WriteSendsTheStartOfTheOutBufferAndReadFillsTheInBuffer) {
    Ftdi.Devices = {{"VORTAN", &Box}};
    ASSERT_EQ(Usb.Open_USB_Device_By_Device_Description("VORTAN", 115200), FT_OK);
    for (int I = 0; I < 40; ++I)
        Usb.FT_Out_Buffer[I] = static_cast<uint8_t>(I);
    EXPECT_EQ(Usb.Write_USB_Device_Buffer(33), 33);
    ASSERT_EQ(Box.Sent.size(), 33u);
    EXPECT_EQ(Box.Sent.front(), 0);
    EXPECT_EQ(Box.Sent.back(), 32);

    Box.Replies = {9, 8, 7};
    ASSERT_EQ(Usb.Get_USB_Device_QueueStatus(), FT_OK);
    EXPECT_EQ(Usb.FT_Q_Bytes, 3u);
    EXPECT_EQ(Usb.Read_USB_Device_Buffer(2), 2);
    EXPECT_EQ(Usb.FT_In_Buffer[0], 9);
    EXPECT_EQ(Usb.FT_In_Buffer[1], 8);
    EXPECT_EQ(Usb.Read_USB_Device_Buffer(5), 1);
    EXPECT_EQ(Usb.FT_In_Buffer[0], 7);
}

TEST_F(D2XXUnitTest, FailedCallsShowTheirPhraseOnlyWhenReportingIsOn) {
    std::vector<std::string> Shown;
    Usb.ErrorBox = [&](const std::string& T) { Shown.push_back(T); };
    Usb.Write_USB_Device_Buffer(1);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Usb.FT_IO_Status, FT_INVALID_HANDLE);

    Usb.FT_Enable_Error_Report = true;
    Usb.Write_USB_Device_Buffer(1);
    Usb.Open_USB_Device_By_Device_Description("none", 115200);
    EXPECT_EQ(Shown,
              (std::vector<std::string>{"FT_Write - Invalid Handle...",
                                        "Open_USB_Device_By_Device_Description - Device Not Found...."}));
}

} // namespace
} // namespace vortan
