#pragma once
// The serial device on Win32: a COM port through CreateFileW. A read takes what the driver has
// queued (ClearCommError) and waits, with COMMTIMEOUTS, only when nothing is queued: in the
// "return on the first byte" mode wine waits out the whole time-out even after a byte came.
// The port is opened without sharing, so it is one program's at a time.

#include "port/SerialDevice.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace vortan {

class Win32SerialDevice final : public SerialDevice {
  public:
    using LogLine = std::function<void(const std::string& Line)>;

    // Log: one line per port that would not open, with the system's reason.
    explicit Win32SerialDevice(LogLine Log = {}) : Log(std::move(Log)) {}
    ~Win32SerialDevice() override;
    Win32SerialDevice(const Win32SerialDevice&) = delete;
    Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;

    // Path: "COM3" or "\\.\COM3".
    bool Open(const std::string& Path, int32_t Baud) override;
    void Close() override;
    bool IsOpen() const override { return Handle != nullptr; }
    bool Write(const uint8_t* Data, std::size_t Count) override;
    int32_t ReadByte(int32_t TimeoutMs) override;
    void Purge() override;
    bool Lost() const override { return Gone; }
    std::optional<std::string> HeldBy() const override { return Holder; }

  private:
    // Sets the read wait unless it is set already.
    bool SetReadWait(uint32_t Ms);

    LogLine Log;
    std::set<std::string> ReportedPaths;
    void* Handle = nullptr;
    bool Gone = false;
    // The system does not say which program holds a COM port.
    std::optional<std::string> Holder;
    uint32_t ReadWaitMs = UINT32_MAX;
    // Bytes fetched by one ReadFile and not yet handed out.
    uint8_t Buf[4096] = {};
    uint32_t BufLen = 0;
    uint32_t BufPos = 0;
};

} // namespace vortan
