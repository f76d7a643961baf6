#pragma once
// The USB wrapper: one device handle and two transfer buffers over an FTDI driver,
// in the shape the port layer expects (status 0 = success, results in the FT_ fields).

#include "port/FtdiDriver.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace vortan {

inline constexpr uint32_t FT_IN_BUFFER_SIZE = 32768;
inline constexpr uint32_t FT_OUT_BUFFER_SIZE = 32768;
inline constexpr uint32_t FT_LIST_NUMBER_ONLY = 0x80000000u;
inline constexpr uint32_t FT_LIST_BY_INDEX = 0x40000000u;
inline constexpr uint32_t FT_OPEN_BY_DESCRIPTION = 2;
// Position 0 is unused so that positions 1..49 carry the text as the port layer counts them;
// the rest takes the longest USB string descriptor (126 characters) and its end mark.
inline constexpr std::size_t FT_DEVICE_STRING_BUFFER_SIZE = 128;
// Replies follow almost every command; the 16 ms default timer would hold each one back.
inline constexpr uint8_t FT_LATENCY_MS = 1;

class D2XXUnit {
  public:
    explicit D2XXUnit(FtdiDriver& Driver) : Driver(Driver) {}

    int32_t GetFTDeviceCount();
    int32_t GetFTDeviceDescription(uint32_t DeviceIndex);
    // Opens the device and sets it up for the box: the short latency timer and the serial line at
    // Baud (an open resets the chip's line to its default).
    int32_t Open_USB_Device_By_Device_Description(const std::string& Device_Description, uint32_t Baud);
    int32_t Close_USB_Device();
    int32_t Get_USB_Device_QueueStatus();
    // Drops what was received and not yet read, in the chip and in the driver.
    int32_t Purge_USB_Device_Rx();
    // Sends FT_Out_Buffer[0 .. Write_Count-1]; the count the driver reports.
    int32_t Write_USB_Device_Buffer(uint32_t Write_Count);
    // Reads into FT_In_Buffer from index 0; the count the driver reports.
    int32_t Read_USB_Device_Buffer(uint32_t Read_Count);
    std::string GetDeviceString();
    void SetDeviceString(const std::string& S);
    void FT_Error_Report(const std::string& ErrStr, int32_t PortStatus);

    // Shows a failed call's text while FT_Enable_Error_Report is on.
    std::function<void(const std::string& Text)> ErrorBox;

    uint32_t FT_Device_Count = 0;
    std::array<char, FT_DEVICE_STRING_BUFFER_SIZE> FT_Device_String_Buffer{};
    std::string FT_Device_String;
    uint32_t FT_Q_Bytes = 0;
    std::array<uint8_t, FT_IN_BUFFER_SIZE> FT_In_Buffer{};
    std::array<uint8_t, FT_OUT_BUFFER_SIZE> FT_Out_Buffer{};
    int32_t FT_IO_Status = FT_OK;
    // Failed calls show nothing unless switched on (service diagnosis).
    bool FT_Enable_Error_Report = false;

  private:
    FtdiDriver& Driver;
};

} // namespace vortan
