#pragma once
// The serial device straight on POSIX termios: one read() per byte with poll() for the wait.
// It asks for low latency on every open; where none is to be had (a pty, a driver that refuses)
// it goes on without and writes one log line per device.
// A device is one program's at a time: every copy of this program takes an exclusive flock on
// it, and on Linux a real serial line is also put in the terminal's exclusive mode, which keeps
// other programs out. A pseudo-terminal is not: its far end may keep it open after this program
// ends, and a program killed before it could leave that mode would bar the terminal for good.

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
    bool Lost() const override { return Gone; }
    std::optional<std::string> HeldBy() const override { return Holder; }

  private:
    // Marks the device gone; -1 for the caller to pass on.
    int32_t HungUp();

    LogLine Log;
    SerialLowLatency LowLatency;
    std::set<std::string> ReportedPaths;
    int Fd = -1;
    bool Gone = false;
    bool Exclusive = false;
    std::optional<std::string> Holder;
    // Bytes fetched by one read() and not yet handed out.
    uint8_t Buf[256] = {};
    int BufLen = 0;
    int BufPos = 0;
};

} // namespace vortan
