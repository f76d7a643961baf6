#pragma once
// Low latency for a serial device behind a kernel USB-serial driver. Such an adapter holds what
// it receives for its latency timer (16 ms on FTDI chips) before the PC sees it, and the box
// answers almost every command, so every reply would wait that long. While the port is open the
// driver's low-latency flag is set and an FTDI adapter's latency timer (sysfs) is put at 1 ms;
// both are given back on close.

#include <filesystem>
#include <string>

namespace vortan {

class SerialLowLatency {
  public:
    // SysfsRoot: where the kernel's sysfs is mounted.
    explicit SerialLowLatency(std::filesystem::path SysfsRoot = "/sys") : SysfsRoot(std::move(SysfsRoot)) {}

    // Asks for low latency on the open terminal Fd. Empty when it took effect (or was there
    // already), else why not, for the log.
    std::string Request(int Fd);
    // Gives back what Request changed, while Fd is still open.
    void Restore(int Fd);

  private:
    std::string RequestFlag(int Fd);
    std::string RequestTimer(int Fd);

    std::filesystem::path SysfsRoot;
    bool FlagSet = false;        // the flag was off and has been set
    int OldFlags = 0;            // the driver's flags before
    std::filesystem::path Timer; // the timer that was changed, empty when none
    std::string OldTimer;        // its value before
};

} // namespace vortan
