#include "DmxLine.h"

#include "DmxFixture.h"

#include <algorithm>

namespace vortan::sim {

void DmxLine::SetData(uint8_t Value) {
    if (Pointer >= 0 && Pointer < CHANNELS && Buffer[static_cast<std::size_t>(Pointer)] != Value) {
        // The frames sent so far carried the old content.
        FramesSeen();
        Buffer[static_cast<std::size_t>(Pointer)] = Value;
    }
    ++Pointer;
}

void DmxLine::OutputOn() {
    if (Output) return;
    Drain();
    Output = true;
    Tunnel = false;
    OutputSinceMs = Clk.NowMs();
}

void DmxLine::OutputOff() {
    if (!Output) return;
    FramesSeen();
    Output = false;
}

void DmxLine::FramesSeen() {
    if (!Output) return;
    const int64_t Now = Clk.NowMs();
    Fixture.SeeFrames(Buffer.data(), Now - OutputSinceMs);
    OutputSinceMs = Now;
}

void DmxLine::EnterTunnel() {
    OutputOff();
    Tunnel = true;
}

void DmxLine::TunnelByte(uint8_t B) {
    Drain();
    if (static_cast<int>(Queue.size()) >= TUNNEL_CAPACITY) {
        ++Dropped;
        return;
    }
    LineFreeUs = std::max(LineFreeUs, NowUs()) + LINE_BYTE_US;
    Queue.push_back({B, LineFreeUs});
}

int DmxLine::Level() {
    Drain();
    return static_cast<int>(Queue.size());
}

void DmxLine::Drain() {
    const int64_t Now = NowUs();
    while (!Queue.empty() && Queue.front().DoneUs <= Now) {
        Fixture.LineByte(Queue.front().Byte);
        Queue.pop_front();
    }
}

} // namespace vortan::sim
