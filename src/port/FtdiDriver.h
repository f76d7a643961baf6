#pragma once
// What the USB wrapper needs from an FTDI driver library, reduced to one open device at a time.
// Every call returns a library status (FT_OK = 0); production is libftdi1, tests use FakeFtdiDriver.

#include <cstdint>
#include <string>

namespace vortan {

inline constexpr int32_t FT_OK = 0;
inline constexpr int32_t FT_INVALID_HANDLE = 1;
inline constexpr int32_t FT_DEVICE_NOT_FOUND = 2;
inline constexpr int32_t FT_DEVICE_NOT_OPENED = 3;
inline constexpr int32_t FT_IO_ERROR = 4;
inline constexpr int32_t FT_INSUFFICIENT_RESOURCES = 5;
inline constexpr int32_t FT_INVALID_PARAMETER = 6;

class FtdiDriver {
  public:
    virtual ~FtdiDriver() = default;
    virtual int32_t DeviceCount(uint32_t& Count) = 0;
    // Product description of the device at Index, as the device reports it.
    virtual int32_t DeviceDescription(uint32_t Index, std::string& Description) = 0;
    // Opens the first device with exactly this description; an open device is closed first.
    virtual int32_t OpenByDescription(const std::string& Description) = 0;
    virtual int32_t Close() = 0;
    virtual int32_t SetLatencyTimer(uint8_t Ms) = 0;
    // The open device's serial line: this baud rate, 8 data bits, no parity, one stop bit,
    // no flow control, DTR and RTS on.
    virtual int32_t SetLine(uint32_t Baud) = 0;
    // Drops every received byte not yet read: the chip's, the library's and the driver's own.
    virtual int32_t PurgeRx() = 0;
    // Bytes received and waiting to be read.
    virtual int32_t QueueStatus(uint32_t& Bytes) = 0;
    virtual int32_t Write(const uint8_t* Data, uint32_t Count, uint32_t& Written) = 0;
    // Reads at most Count bytes of those waiting; never waits for more.
    virtual int32_t Read(uint8_t* Data, uint32_t Count, uint32_t& Got) = 0;
};

} // namespace vortan
