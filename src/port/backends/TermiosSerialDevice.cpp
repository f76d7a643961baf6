#include "port/backends/TermiosSerialDevice.h"

#include "port/backends/DeviceHolder.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace vortan {

namespace {

speed_t SpeedOf(int32_t Baud) {
    switch (Baud) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return B115200;
    }
}

// A pseudo-terminal's far end may keep it open, so its exclusive mode would outlive us.
bool IsPseudoTerminal(int Fd) {
#ifdef __linux__
    struct stat St {};
    // The slaves of Unix 98 pseudo-terminals have majors 136 to 143.
    return fstat(Fd, &St) == 0 && major(St.st_rdev) >= 136 && major(St.st_rdev) <= 143;
#else
    (void)Fd;
    return true;
#endif
}

} // namespace

TermiosSerialDevice::~TermiosSerialDevice() {
    Close();
}

bool TermiosSerialDevice::Open(const std::string& Path, int32_t Baud) {
    Close();
    Holder.reset();
    Fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) {
        // Another program holds the line in exclusive mode.
        if (errno == EBUSY) Holder = "";
        return false;
    }
    if (flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) Holder = FlockHolder(Fd);
        Close();
        return false;
    }
    // Without the mode, the lock still keeps every copy of this program out.
    Exclusive = !IsPseudoTerminal(Fd) && ioctl(Fd, TIOCEXCL) == 0;
    termios T{};
    if (tcgetattr(Fd, &T) != 0) {
        Close();
        return false;
    }
    cfmakeraw(&T);
    T.c_cflag |= CLOCAL | CREAD;
    T.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    T.c_iflag &= ~(IXON | IXOFF | IXANY);
    cfsetispeed(&T, SpeedOf(Baud));
    cfsetospeed(&T, SpeedOf(Baud));
    if (tcsetattr(Fd, TCSANOW, &T) != 0) {
        Close();
        return false;
    }
    // Pseudo-terminals have no modem lines; the ioctl fails there harmlessly.
    int Lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(Fd, TIOCMBIS, &Lines);
    const std::string Refused = LowLatency.Request(Fd);
    if (!Refused.empty() && Log && ReportedPaths.insert(Path).second)
        Log("No low latency on " + Path + " (" + Refused + ")");
    BufLen = BufPos = 0;
    return true;
}

void TermiosSerialDevice::Close() {
    if (Fd >= 0) {
        LowLatency.Restore(Fd);
        if (Exclusive) ioctl(Fd, TIOCNXCL);
        ::close(Fd);
    }
    Fd = -1;
    Gone = Exclusive = false;
    BufLen = BufPos = 0;
}

int32_t TermiosSerialDevice::HungUp() {
    Gone = true;
    BufLen = BufPos = 0;
    return -1;
}

bool TermiosSerialDevice::Write(const uint8_t* Data, std::size_t Count) {
    std::size_t Done = 0;
    while (Fd >= 0 && Done < Count) {
        const ssize_t N = ::write(Fd, Data + Done, Count - Done);
        if (N > 0) {
            Done += static_cast<std::size_t>(N);
        } else if (N < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd P{Fd, POLLOUT, 0};
            if (poll(&P, 1, 1000) <= 0) return false;
        } else {
            if (N < 0 && (errno == EIO || errno == ENXIO || errno == ENODEV)) HungUp();
            return false;
        }
    }
    return Done == Count;
}

int32_t TermiosSerialDevice::ReadByte(int32_t TimeoutMs) {
    if (Fd < 0 || Gone) return -1;
    using namespace std::chrono;
    const auto End = steady_clock::now() + milliseconds(TimeoutMs > 0 ? TimeoutMs : 0);
    while (BufPos >= BufLen) {
        const ssize_t N = ::read(Fd, Buf, sizeof Buf);
        if (N > 0) {
            BufLen = static_cast<int>(N);
            BufPos = 0;
            break;
        }
        // A terminal reads end-of-file only once it hung up; polling it again would spin.
        if (N == 0 || errno == EIO || errno == ENXIO || errno == ENODEV) return HungUp();
        if (errno != EAGAIN && errno != EINTR) return -1;
        const auto Left = duration_cast<milliseconds>(End - steady_clock::now()).count();
        if (Left <= 0) return -1;
        pollfd P{Fd, POLLIN, 0};
        if (poll(&P, 1, static_cast<int>(Left)) < 0 && errno != EINTR) return -1;
    }
    return Buf[BufPos++];
}

void TermiosSerialDevice::Purge() {
    if (Fd < 0 || Gone) return;
    // Only what came in goes: a command written just before a purge must still reach the box
    // (a restart command followed by the bootloader probe was lost that way).
    tcflush(Fd, TCIFLUSH);
    BufLen = BufPos = 0;
}

} // namespace vortan
