#pragma once
// Byte-link seam under the port layer's COM path: one open serial device (8N1, no flow control,
// DTR and RTS on). Production: QSerialPort (or termios); tests: the box simulator.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vortan {

class SerialDevice {
  public:
    virtual ~SerialDevice() = default;
    // Opens the device at the given system path and baud rate.
    virtual bool Open(const std::string& Path, int32_t Baud) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Sends all bytes; false when they could not be sent.
    virtual bool Write(const uint8_t* Data, std::size_t Count) = 0;
    // One received byte 0..255, or -1 when none arrived within TimeoutMs.
    virtual int32_t ReadByte(int32_t TimeoutMs) = 0;
    // Drops everything received and not yet read.
    virtual void Purge() = 0;
};

} // namespace vortan
