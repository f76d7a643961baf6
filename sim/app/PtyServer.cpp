#include "PtyServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace vortan::sim {

namespace {

int64_t SteadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Below this, waiting is done by sleeping to the exact time instead of polling in milliseconds.
constexpr int64_t FINE_WAIT_NS = 2'000'000;
// How often the box gets time to drain its tunnel when nothing else happens.
constexpr int64_t IDLE_TICK_NS = 5'000'000;
constexpr int64_t SPIN_NS = 120'000;
// While bytes flow, the server watches the terminal without sleeping: a sleeping reader notices a
// byte tens of microseconds late, and every reply would leave that much later than on a UART.
constexpr int64_t BUSY_NS = 20'000'000;

} // namespace

PtyServer::~PtyServer() {
    CloseTerminal();
}

void PtyServer::CloseTerminal() {
    if (Slave >= 0) close(Slave);
    if (Master >= 0) close(Master);
    Slave = Master = -1;
    Out.clear();
}

bool PtyServer::Open(std::string& SlavePath, std::string& Error) {
    Master = posix_openpt(O_RDWR | O_NOCTTY);
    if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0) {
        Error = "cannot create a pseudo-terminal";
        return false;
    }
    const char* Name = ptsname(Master);
    if (Name == nullptr) {
        Error = "pseudo-terminal has no name";
        return false;
    }
    SlavePath = Name;
    Slave = open(Name, O_RDWR | O_NOCTTY);
    termios T{};
    if (Slave < 0 || tcgetattr(Slave, &T) != 0) {
        Error = "cannot open " + SlavePath;
        return false;
    }
    cfmakeraw(&T);
    cfsetispeed(&T, B115200);
    cfsetospeed(&T, B115200);
    if (tcsetattr(Slave, TCSANOW, &T) != 0) {
        Error = "cannot set raw mode on " + SlavePath;
        return false;
    }
    fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
    // Sleeps end when asked to, not up to 50 us later: that is over half a byte at 115200 baud.
    prctl(PR_SET_TIMERSLACK, 1UL);
    return true;
}

void PtyServer::ReadHost(int64_t NowNs) {
    uint8_t Buf[4096];
    for (;;) {
        const ssize_t N = read(Master, Buf, sizeof Buf);
        if (N <= 0) return;
        LastTrafficNs = NowNs;
        for (ssize_t I = 0; I < N; ++I) {
            // The box acts on a byte at once; what the wire time changes is when its replies can
            // leave: not before the byte itself would have finished arriving.
            InFreeNs = std::max(InFreeNs, NowNs) + ByteNs;
            Box_.Feed(Buf[I]);
            TakeReplies(NowNs, InFreeNs);
        }
    }
}

void PtyServer::TakeReplies(int64_t NowNs, int64_t SinceNs) {
    while (Box_.HasReply() && Box_.NextReplyDueMs() * 1'000'000 <= NowNs) {
        // A reply starts on the wire once the byte that asked for it has arrived, not when this
        // loop happened to wake up, so late wake-ups do not add up.
        OutFreeNs = std::max({OutFreeNs, SinceNs, Box_.NextReplyDueMs() * 1'000'000}) + ByteNs;
        Out.push_back({Box_.PopReply(), OutFreeNs});
    }
}

void PtyServer::Step(int64_t NowNs) {
    Box_.Advance();
    // A reply that falls due only now still cannot leave before the bytes that asked for it
    // have crossed the wire.
    TakeReplies(NowNs, InFreeNs);
    while (!Out.empty() && Out.front().AtNs <= NowNs) {
        const ssize_t N = write(Master, &Out.front().Byte, 1);
        if (N != 1) return; // the terminal is full: try again on the next step
        Out.pop_front();
    }
}

void PtyServer::Wait(int64_t NowNs) {
    int64_t Next = NowNs + IDLE_TICK_NS;
    if (!Out.empty()) Next = std::min(Next, Out.front().AtNs);
    if (Box_.HasReply()) Next = std::min(Next, Box_.NextReplyDueMs() * 1'000'000);
    const int64_t Left = Next - NowNs;
    if (Left <= 0) return;
    if (ByteNs > 0 && NowNs - LastTrafficNs < BUSY_NS) return;
    if (Left < FINE_WAIT_NS && !Out.empty()) {
        // Sleep most of the way, then spin the last stretch: a sleep overshoots by tens of
        // microseconds, which would be most of a byte time at 115200 baud.
        if (Left > SPIN_NS) {
            const timespec Ts{0, static_cast<long>(Left - SPIN_NS)};
            nanosleep(&Ts, nullptr);
        }
        while (SteadyNs() < Next) {
        }
        return;
    }
    pollfd P{Master, POLLIN, 0};
    poll(&P, 1, static_cast<int>((Left + 999'999) / 1'000'000));
}

void PtyServer::Run(Signals Sig, const std::function<void()>& OnDump) {
    while (!Sig.Stop) {
        if (Sig.Dump) {
            Sig.Dump = 0;
            OnDump();
        }
        if (Sig.Reset) {
            Sig.Reset = 0;
            Box_.Reset();
        }
        if (Master < 0) {
            poll(nullptr, 0, 50); // the box has vanished: only a signal has anything left to do
            continue;
        }
        const int64_t Now = SteadyNs();
        ReadHost(Now);
        Step(Now);
        if (Box_.State() == BoxState::Vanished) {
            CloseTerminal();
            continue;
        }
        Wait(SteadyNs());
    }
}

} // namespace vortan::sim
