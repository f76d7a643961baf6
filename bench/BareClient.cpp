#include "BareClient.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace vortan::bench {

bool RecordingDevice::Write(const uint8_t* D, std::size_t N) {
    Log.push_back({ConversationStep::Write, std::string(reinterpret_cast<const char*>(D), N), 0, 0});
    return Inner.Write(D, N);
}

int32_t RecordingDevice::ReadByte(int32_t TimeoutMs) {
    const int32_t B = Inner.ReadByte(TimeoutMs);
    Log.push_back({ConversationStep::Read, {}, B, TimeoutMs});
    return B;
}

void RecordingDevice::Purge() {
    Log.push_back({ConversationStep::Purge, {}, 0, 0});
    Inner.Purge();
}

int OpenBare(const std::string& Path) {
    const int Fd = open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios T{};
    if (Fd < 0 || tcgetattr(Fd, &T) != 0) return -1;
    cfmakeraw(&T);
    cfsetispeed(&T, B115200);
    cfsetospeed(&T, B115200);
    tcsetattr(Fd, TCSANOW, &T);
    return Fd;
}

bool HoldAgain(int Fd, const Conversation& C, std::size_t From, std::size_t To) {
    uint8_t Buf[4096];
    std::size_t Len = 0, Pos = 0;
    for (std::size_t I = From; I < To; ++I) {
        const ConversationStep& S = C[I];
        switch (S.What) {
        case ConversationStep::Write:
            for (std::size_t Done = 0; Done < S.Bytes.size();) {
                const ssize_t N = write(Fd, S.Bytes.data() + Done, S.Bytes.size() - Done);
                if (N > 0) {
                    Done += static_cast<std::size_t>(N);
                } else {
                    pollfd P{Fd, POLLOUT, 0};
                    if (poll(&P, 1, 1000) <= 0) return false;
                }
            }
            break;
        case ConversationStep::Read: {
            if (S.Value < 0) {
                // The program waited in vain (a check that nothing more comes): wait as long, and
                // nothing may come here either.
                if (Pos < Len) return false;
                pollfd P{Fd, POLLIN, 0};
                if (poll(&P, 1, S.Wait) != 0) return false;
                break;
            }
            while (Pos >= Len) {
                const ssize_t N = read(Fd, Buf, sizeof Buf);
                if (N > 0) {
                    Len = static_cast<std::size_t>(N);
                    Pos = 0;
                    break;
                }
                if (N < 0 && errno != EAGAIN && errno != EINTR) return false;
                pollfd P{Fd, POLLIN, 0};
                if (poll(&P, 1, S.Wait) <= 0) return false;
            }
            if (Buf[Pos++] != S.Value) return false;
            break;
        }
        case ConversationStep::Purge:
            tcflush(Fd, TCIFLUSH);
            Len = Pos = 0;
            break;
        case ConversationStep::Sleep: {
            const timespec Ts{S.Value / 1000, (S.Value % 1000) * 1'000'000L};
            clock_nanosleep(CLOCK_MONOTONIC, 0, &Ts, nullptr);
            break;
        }
        }
    }
    return true;
}

} // namespace vortan::bench
