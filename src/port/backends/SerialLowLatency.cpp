#include "port/backends/SerialLowLatency.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vortan {

namespace {

constexpr int LOW_LATENCY_TIMER_MS = 1;

bool WriteValue(const std::filesystem::path& File, const std::string& Value) {
    std::ofstream Out(File);
    Out << Value << '\n';
    Out.flush();
    return static_cast<bool>(Out);
}

} // namespace

std::string SerialLowLatency::RequestFlag(int Fd) {
    serial_struct Serial{};
    if (ioctl(Fd, TIOCGSERIAL, &Serial) != 0) return std::string("TIOCGSERIAL: ") + std::strerror(errno);
    if (Serial.flags & ASYNC_LOW_LATENCY) return {};
    const int Before = Serial.flags;
    Serial.flags |= ASYNC_LOW_LATENCY;
    if (ioctl(Fd, TIOCSSERIAL, &Serial) != 0) return std::string("TIOCSSERIAL: ") + std::strerror(errno);
    FlagSet = true;
    OldFlags = Before;
    return {};
}

std::string SerialLowLatency::RequestTimer(int Fd) {
    // The terminal's character device leads to its USB-serial port, which has the timer when
    // the driver is ftdi_sio.
    struct stat St {};
    if (fstat(Fd, &St) != 0 || !S_ISCHR(St.st_mode)) return "no character device";
    const std::filesystem::path File =
        SysfsRoot / "dev/char" /
        (std::to_string(major(St.st_rdev)) + ":" + std::to_string(minor(St.st_rdev))) /
        "device/latency_timer";
    std::string Old;
    if (!(std::ifstream(File) >> Old)) return "no latency_timer";
    if (Old == std::to_string(LOW_LATENCY_TIMER_MS)) return {};
    if (!WriteValue(File, std::to_string(LOW_LATENCY_TIMER_MS))) return "latency_timer not writable";
    Timer = File;
    OldTimer = Old;
    return {};
}

std::string SerialLowLatency::Request(int Fd) {
    const std::string Flag = RequestFlag(Fd);
    const std::string Timer = RequestTimer(Fd);
    if (Flag.empty() || Timer.empty()) return {};
    return Flag + ", " + Timer;
}

void SerialLowLatency::Restore(int Fd) {
    // The flag first: while it is set, ftdi_sio keeps the chip at 1 ms whatever the timer says.
    if (FlagSet) {
        serial_struct Serial{};
        if (ioctl(Fd, TIOCGSERIAL, &Serial) == 0) {
            Serial.flags = OldFlags;
            ioctl(Fd, TIOCSSERIAL, &Serial);
        }
    }
    if (!Timer.empty()) WriteValue(Timer, OldTimer);
    FlagSet = false;
    Timer.clear();
}

} // namespace vortan
