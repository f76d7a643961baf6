#pragma once
// A bare host for driving the simulator in tests: sends bytes and reads replies through SimLink
// on a fake clock, the way a real host would, without any of the application's own code.

#include "port/Clock.h"
#include "sim/SimLink.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vortan::sim {

struct SimHost {
    explicit SimHost(const SimOptions& O = {}) : Link(Clk, O) { Link.Open("COM1", 115200); }

    void Send(std::initializer_list<uint8_t> Bytes) { Send(std::vector<uint8_t>(Bytes)); }
    void Send(const std::vector<uint8_t>& Bytes) { Link.Write(Bytes.data(), Bytes.size()); }
    int32_t Read(int32_t TimeoutMs = 500) { return Link.ReadByte(TimeoutMs); }
    std::vector<int32_t> ReadN(std::size_t N, int32_t TimeoutMs = 500) {
        std::vector<int32_t> R;
        for (std::size_t I = 0; I < N; ++I)
            R.push_back(Read(TimeoutMs));
        return R;
    }
    // Sends a command and collects what comes back within a short wait.
    std::vector<int32_t> Ask(const std::vector<uint8_t>& Bytes, std::size_t Replies,
                             int32_t TimeoutMs = 500) {
        Send(Bytes);
        return ReadN(Replies, TimeoutMs);
    }
    // Puts the target into programming mode and checks it answered.
    bool ProgMode() {
        Send({208});
        return Read() == 0x53;
    }
    BoxSim& Box() { return Link.Box(); }

    FakeClock Clk;
    SimLink Link;
};

// Marker and coded byte of each byte of a word, as a bootloader wants it.
std::vector<uint8_t> EncodeWord(uint8_t X1, uint8_t X2);

} // namespace vortan::sim
