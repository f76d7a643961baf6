#include "BoxSim.h"

#include <algorithm>

namespace vortan::sim {

const char* BoxStateName(BoxState S) {
    switch (S) {
    case BoxState::Application:
        return "application";
    case BoxState::Bootloader:
        return "bootloader";
    case BoxState::BrokenFirmware:
        return "silent-broken-firmware";
    case BoxState::Vanished:
        return "vanished";
    }
    return "";
}

BoxSim::BoxSim(Clock& C, const SimOptions& O)
    : Clk(C), Opt(O), Fault(O.Faults), Avr(O.TargetType, O.TargetPresent), Store(O.StorageCode),
      Fix(O.FixtureType, O.FixtureCpu, O.FixtureVersion, O.FixturePage), Dmx(C, Fix),
      Boot(O.FirmwareVersion, O.NoDelays), App(C, Opt, {Avr, Store, Dmx, Fault}),
      St(O.StartInBootloader ? BoxState::Bootloader : BoxState::Application) {}

void BoxSim::Feed(uint8_t B) {
    Log.push_back(B);
    if (Fault.Vanished()) return;
    Dmx.Drain();
    const int32_t Arrived = Fault.HostByte(B);
    if (Arrived >= 0) Take(static_cast<uint8_t>(Arrived));
    if (Fault.Vanished()) {
        // What had not left the box by now never will.
        const int64_t Now = Clk.NowMs();
        std::erase_if(Replies, [Now](const Pending& P) { return P.DueMs > Now; });
    }
}

void BoxSim::Take(uint8_t B) {
    switch (St) {
    case BoxState::Application:
        if (App.Feed(B, Boot.FirmwareVersion(), *this)) St = BoxState::Bootloader;
        return;
    case BoxState::Bootloader:
        switch (Boot.Feed(B, *this)) {
        case BoxBootloader::Outcome::Stay:
            return;
        case BoxBootloader::Outcome::StartWhole:
            St = BoxState::Application;
            App.Reset();
            return;
        case BoxBootloader::Outcome::StartBroken:
            St = BoxState::BrokenFirmware;
            return;
        }
        return;
    case BoxState::BrokenFirmware:
    case BoxState::Vanished:
        return;
    }
}

void BoxSim::Reset() {
    if (Fault.Vanished()) return;
    Replies.clear();
    App.Reset();
    Boot.Reset();
    Avr.Release();
    Dmx.OutputOff();
    St = BoxState::Bootloader;
}

void BoxSim::Reply(uint8_t Byte, int64_t DelayMs) {
    if (Fault.Vanished()) return;
    const int32_t Sent = Fault.ReplyByte(Byte);
    if (Sent < 0) return;
    // Bytes leave the box in order, so none overtakes an earlier slow reply.
    int64_t Due = Clk.NowMs() + std::max<int64_t>(DelayMs, 0);
    if (!Replies.empty()) Due = std::max(Due, Replies.back().DueMs);
    Replies.push_back({static_cast<uint8_t>(Sent), Due});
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
