#pragma once
// The serial device straight on POSIX termios: one read() per byte with poll() for the wait.
// It asks for low latency on every open; where none is to be had (a pty, a driver that refuses)
// it goes on without and writes one log line per device.

#include "port/SerialDevice.h"
#include "port/backends/SerialLowLatency.h"

#include <functional>
#include <set>
#include <string>

namespace vortan {

class TermiosSerialDevice final : public SerialDevice {
  public:
    using LogLine = std::function<void(const std::string& Line)>;

    explicit TermiosSerialDevice(LogLine Log = {}, std::filesystem::path SysfsRoot = "/sys")
        : Log(std::move(Log)), LowLatency(std::move(SysfsRoot)) {}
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
    LogLine Log;
    SerialLowLatency LowLatency;
    std::set<std::string> ReportedPaths;
    int Fd = -1;
    // Bytes fetched by one read() and not yet handed out.
    uint8_t Buf[256] = {};
    int BufLen = 0;
    int BufPos = 0;
};

} // namespace vortan
