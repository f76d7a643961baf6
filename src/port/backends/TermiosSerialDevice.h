#pragma once
// The serial device straight on POSIX termios: one read() per byte with poll() for the wait.

#include "port/SerialDevice.h"

namespace vortan {

class TermiosSerialDevice final : public SerialDevice {
  public:
    TermiosSerialDevice() = default;
    ~TermiosSerialDevice() override;
    TermiosSerialDevice(const TermiosSerialDevice&) = delete;
    TermiosSerialDevice& operator=(const TermiosSerialDevice&) = delete;

    bool Open(const std::string& Path, int32_t Baud) override;
    void Close() override;
    bool IsOpen() const override { return Fd >= 0; }
    bool Write(const uint8_t* Data, std::size_t Count) override;
    int32_t ReadByte(int32_t TimeoutMs) override;
    void Purge() override;

  private:
    int Fd = -1;
    // Bytes fetched by one read() and not yet handed out.
    uint8_t Buf[256] = {};
    int BufLen = 0;
    int BufPos = 0;
};

} // namespace vortan
