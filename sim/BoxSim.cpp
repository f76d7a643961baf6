#include "BoxSim.h"

#include <algorithm>

namespace vortan::sim {

BoxSim::BoxSim(Clock& C, const SimOptions& O)
    : Clk(C), Opt(O), Faults(O.Faults), Avr(O.TargetType, O.TargetPresent), Store(O.StorageCode),
      Fix(O.FixtureType, O.FixtureCpu, O.FixtureVersion), Dmx(C, Fix), Boot(O.FirmwareVersion, O.NoDelays),
      App(C, Opt, {Avr, Store, Dmx, Faults}), Bootloader_(O.StartInBootloader) {}

void BoxSim::Feed(uint8_t B) {
    Log.push_back(B);
    Dmx.Drain();
    if (!Faults.AcceptByte()) return;
    if (Bootloader_) {
        if (Boot.Feed(B, *this)) {
            Bootloader_ = false;
            App.Reset();
        }
    } else if (App.Feed(B, Boot.FirmwareVersion(), *this)) {
        Bootloader_ = true;
    }
}

void BoxSim::Reply(uint8_t Byte, int64_t DelayMs) {
    if (!Faults.PassReply()) return;
    // Bytes leave the box in order, so none overtakes an earlier slow reply.
    int64_t Due = Clk.NowMs() + std::max<int64_t>(DelayMs, 0);
    if (!Replies.empty()) Due = std::max(Due, Replies.back().DueMs);
    Replies.push_back({Byte, Due});
}

uint8_t BoxSim::PopReply() {
    const uint8_t B = Replies.front().Byte;
    Replies.pop_front();
    return B;
}

void BoxSim::DropArrived() {
    const int64_t Now = Clk.NowMs();
    while (!Replies.empty() && Replies.front().DueMs <= Now)
        Replies.pop_front();
}

} // namespace vortan::sim
