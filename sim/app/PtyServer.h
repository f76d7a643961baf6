#pragma once
// Serves the simulated box on the master side of a pseudo-terminal. The slave side is a serial
// device like any other for the application. With a baud rate, bytes take their UART time in
// both directions (10 bit times each): a reply reaches the terminal only when the bytes before
// it would have crossed the wire to the box and the reply would have crossed it back. So that no
// wake-up delay lands on that time, a paced server polls the terminal without sleeping while bytes
// flow and goes back to sleeping once the line has been quiet for a while.

#include "sim/BoxSim.h"

#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace vortan::sim {

class PtyServer {
  public:
    PtyServer(BoxSim& Box, int32_t Baud) : Box_(Box), ByteNs(Baud > 0 ? 10'000'000'000LL / Baud : 0) {}
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the terminal pair in raw mode; false with a message.
    bool Open(std::string& SlavePath, std::string& Error);
    // Flags that signal handlers set.
    struct Signals {
        const volatile std::sig_atomic_t& Stop;
        volatile std::sig_atomic_t& Dump;  // cleared once OnDump has run
        volatile std::sig_atomic_t& Reset; // cleared once the box has restarted
    };
    // Serves until Stop becomes non-zero. Once the box has vanished the terminal is closed, and
    // the server only waits for signals.
    void Run(Signals Sig, const std::function<void()>& OnDump);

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
    int64_t LastTrafficNs = INT64_MIN / 2;
};

} // namespace vortan::sim
