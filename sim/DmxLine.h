#pragma once
// The box's RS485 side: the 512-channel DMX buffer sent over and over while output runs, and the
// tunnel that forwards bytes to the line through a bounded buffer at DMX line speed.

#include "port/Clock.h"

#include <array>
#include <cstdint>
#include <deque>

namespace vortan::sim {

class DmxFixture;

class DmxLine {
  public:
    static constexpr int CHANNELS = 512;
    static constexpr int TUNNEL_CAPACITY = 127; // the level the box reports is the byte count
    static constexpr int64_t LINE_BYTE_US = 44; // 11 bit times at 250 kbaud

    DmxLine(Clock& C, DmxFixture& F) : Clk(C), Fixture(F) { Buffer.fill(0); }

    void SetAddress(int32_t Adr) { Pointer = Adr; }
    void SetData(uint8_t Value);            // at the pointer, then advances it
    void StartSending() { Sending = true; } // 205
    void OutputOn();                        // 197
    void OutputOff();                       // 196
    void EnterTunnel();                     // 206
    void LeaveTunnel() { Tunnel = false; }
    // One byte for the line; dropped when the buffer is full, as the box's would be.
    void TunnelByte(uint8_t B);
    int Level();
    // Hands every byte whose line time has passed to the fixture.
    void Drain();

    // Inspection.
    const std::array<uint8_t, CHANNELS>& Channels() const { return Buffer; }
    bool OutputRunning() const { return Output; }
    bool InTunnel() const { return Tunnel; }
    bool IsSending() const { return Sending; }
    int32_t Address() const { return Pointer; }
    int64_t DroppedTunnelBytes() const { return Dropped; }

  private:
    int64_t NowUs() { return Clk.NowMs() * 1000; }
    void FramesSeen();

    Clock& Clk;
    DmxFixture& Fixture;
    std::array<uint8_t, CHANNELS> Buffer{};
    int32_t Pointer = 0;
    bool Sending = false;
    bool Output = false;
    int64_t OutputSinceMs = 0;
    bool Tunnel = false;
    struct LineByteAt {
        uint8_t Byte;
        int64_t DoneUs;
    };
    std::deque<LineByteAt> Queue;
    int64_t LineFreeUs = 0;
    int64_t Dropped = 0;
};

} // namespace vortan::sim
