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

// How often the box gets time to drain its tunnel when nothing else happens.
constexpr int64_t IDLE_TICK_NS = 5'000'000;
// The stretch before a due reply byte that is spun rather than slept: a sleep ends up to tens
// of microseconds late, which would be most of a byte time at 115200 baud.
constexpr int64_t SPIN_NS = 120'000;

timespec Span(int64_t Ns) {
    return {static_cast<time_t>(Ns / 1'000'000'000), static_cast<long>(Ns % 1'000'000'000)};
}

} // namespace

void Lateness::Add(int64_t LateNs) {
    LateNs = std::max<int64_t>(LateNs, 0);
    ++Replies;
    TotalNs += LateNs;
    MaxNs = std::max(MaxNs, LateNs);
}

std::string LatenessLine(const Lateness& L) {
    return "late: " + std::to_string(L.Replies) + " replies, " + std::to_string(L.TotalNs / 1000) +
           " us in all, at most " + std::to_string(L.MaxNs / 1000) + " us";
}

PtyServer::~PtyServer() {
    CloseTerminal();
}

void PtyServer::CloseTerminal() {
    // The name first: once the terminal is closed its number may go to another box.
    Link.Remove();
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

bool PtyServer::OpenLink(std::string& Path, std::string& Error) {
    const char* Name = Master >= 0 ? ptsname(Master) : nullptr;
    if (Name == nullptr) {
        Error = "no pseudo-terminal to link to";
        return false;
    }
    if (!Link.Create(Name, Error)) return false;
    Path = Link.Path();
    return true;
}

void PtyServer::ReadHost(int64_t NowNs) {
    uint8_t Buf[4096];
    for (;;) {
        const ssize_t N = read(Master, Buf, sizeof Buf);
        if (N <= 0) return;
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
        const int64_t WrittenNs = SteadyNs();
        const ssize_t N = write(Master, &Out.front().Byte, 1);
        if (N != 1) return; // the terminal is full: try again on the next step
        // The host waits for the last byte of a reply; how late that one left is what it saw.
        if (Out.size() == 1 && !Box_.HasReply()) Late_.Add(WrittenNs - Out.front().AtNs);
        Out.pop_front();
    }
}

void PtyServer::Wait(int64_t NowNs) {
    int64_t Next = NowNs + IDLE_TICK_NS;
    if (!Out.empty()) Next = std::min(Next, Out.front().AtNs);
    if (Box_.HasReply()) Next = std::min(Next, Box_.NextReplyDueMs() * 1'000'000);
    if (Next <= NowNs) return;
    // Only a byte on its way out needs its exact time; the box's own work is timed in ms.
    const int64_t WakeNs = Out.empty() ? Next : Next - SPIN_NS;
    if (WakeNs > NowNs) {
        pollfd P{Master, POLLIN, 0};
        const timespec Ts = Span(WakeNs - NowNs);
        if (ppoll(&P, 1, &Ts, nullptr) != 0) return; // the host sent, or a signal came
    }
    if (Out.empty()) return;
    // The last stretch, spun; what the host sends meanwhile is taken as it comes.
    for (int64_t T = SteadyNs(); T < Next; T = SteadyNs())
        ReadHost(T);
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
