#pragma once
// Byte-link seam under the port layer's COM path: one open serial device (8N1, no flow control,
// DTR and RTS on). Production: QSerialPort (or termios); tests: the box simulator.

#include <cstddef>
#include <cstdint>
#include <optional>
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
    // The device went away while open (unplugged, its far end closed): nothing will come from
    // it again, and reads answer -1 at once. Only a new Open ends that.
    virtual bool Lost() const { return false; }
    // After a failed Open: who holds the device, when another program has it ("vortan-cli,
    // PID 4242"; "" when the device is held by someone the system does not name). Empty
    // otherwise.
    virtual std::optional<std::string> HeldBy() const { return std::nullopt; }
};

} // namespace vortan
