#pragma once
// Serves the simulated box on the master side of a pseudo-terminal. The slave side is a serial
// device like any other for the application. With a baud rate, bytes take their UART time in
// both directions (10 bit times each): a reply reaches the terminal only when the bytes before
// it would have crossed the wire to the box and the reply would have crossed it back. The server
// sleeps until the host sends or until shortly before the next reply byte is due, and spins only
// that last stretch: a sleep ends tens of microseconds late, most of a byte time at 115200 baud,
// while a server that spun all the time would be pushed off a busy machine's CPU for longer.

#include "PortLink.h"
#include "sim/BoxSim.h"

#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace vortan::sim {

// How late the last byte of each reply left, against when it was due.
struct Lateness {
    int64_t Replies = 0;
    int64_t TotalNs = 0;
    int64_t MaxNs = 0;
    void Add(int64_t LateNs);
};

class PtyServer {
  public:
    PtyServer(BoxSim& Box, int32_t Baud) : Box_(Box), ByteNs(Baud > 0 ? 10'000'000'000LL / Baud : 0) {}
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the terminal pair in raw mode; false with a message.
    bool Open(std::string& SlavePath, std::string& Error);
    // Names the open terminal by a link of its own (PortLink) and puts that name into Path;
    // false with a message. The link goes before the terminal closes.
    bool OpenLink(std::string& Path, std::string& Error);
    // Flags that signal handlers set.
    struct Signals {
        const volatile std::sig_atomic_t& Stop;
        volatile std::sig_atomic_t& Dump;  // cleared once OnDump has run
        volatile std::sig_atomic_t& Reset; // cleared once the box has restarted
    };
    // Serves until Stop becomes non-zero. Once the box has vanished the terminal is closed, and
    // the server only waits for signals.
    void Run(Signals Sig, const std::function<void()>& OnDump);
    const Lateness& Late() const { return Late_; }

  private:
    struct Timed {
        uint8_t Byte;
        int64_t AtNs;
    };
    void ReadHost(int64_t NowNs);
    void Step(int64_t NowNs);
    void TakeReplies(int64_t NowNs, int64_t SinceNs);
    void Wait(int64_t NowNs);
    void CloseTerminal();

    BoxSim& Box_;
    int64_t ByteNs; // one byte on the wire: 10 bit times
    int Master = -1;
    int Slave = -1;        // held open so the terminal survives the application closing it
    std::deque<Timed> Out; // replies, with the time they finish leaving
    int64_t InFreeNs = 0;  // when the last byte from the host has finished arriving
    int64_t OutFreeNs = 0; // when the last reply will have finished leaving
    PortLink Link;         // the terminal's name with --port-link
    Lateness Late_;
};

// "late: N replies, T us in all, at most M us": what vortan-sim prints when it ends.
std::string LatenessLine(const Lateness& L);

} // namespace vortan::sim
