#pragma once
// The simulated VORTAN: its application or its bootloader answering the host, the parts behind
// it, the faults it was asked to show, and the replies on their way back.

#include "AvrTarget.h"
#include "BoxApplication.h"
#include "BoxBootloader.h"
#include "DmxFixture.h"
#include "DmxLine.h"
#include "FaultInjector.h"
#include "ReplySink.h"
#include "SimOptions.h"
#include "StorageFlash.h"
#include "port/Clock.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace vortan::sim {

enum class BoxState {
    Application,
    Bootloader,
    BrokenFirmware, // started an application that was not whole: hears nothing, says nothing
    Vanished,       // gone for good
};
// The name the state dump gives the state.
const char* BoxStateName(BoxState S);

class BoxSim final : private ReplySink {
  public:
    BoxSim(Clock& C, const SimOptions& O);
    BoxSim(const BoxSim&) = delete;
    BoxSim& operator=(const BoxSim&) = delete;

    // One byte from the host, at the clock's present time.
    void Feed(uint8_t B);
    // Lets time pass inside the box (the tunnel drains to the line).
    void Advance() { Dmx.Drain(); }
    // Restarts the box with its ON key held, so that its bootloader runs: a box running a broken
    // firmware answers again. A vanished box stays gone.
    void Reset();

    bool HasReply() const { return !Replies.empty(); }
    // When the next reply byte has left the box; only valid while HasReply().
    int64_t NextReplyDueMs() const { return Replies.front().DueMs; }
    uint8_t PopReply();
    // Drops the reply bytes that have left the box by now (a purge on the host's side).
    void DropArrived();

    // Inspection.
    BoxState State() const { return Fault.Vanished() ? BoxState::Vanished : St; }
    bool InBootloader() const { return State() == BoxState::Bootloader; }
    const FaultInjector& Faults() const { return Fault; }
    int32_t FirmwareVersion() const { return Boot.FirmwareVersion(); }
    // Every byte the host sent, whatever the line did to it.
    const std::vector<uint8_t>& Received() const { return Log; }
    void ClearReceived() { Log.clear(); }
    const SimOptions& Options() const { return Opt; }
    AvrTarget& Target() { return Avr; }
    StorageFlash& Storage() { return Store; }
    DmxLine& Line() { return Dmx; }
    DmxFixture& Fixture() { return Fix; }
    BoxBootloader& Bootloader() { return Boot; }
    BoxApplication& Application() { return App; }

  private:
    void Reply(uint8_t Byte, int64_t DelayMs) override;
    void Take(uint8_t B); // a byte that reached the box

    struct Pending {
        uint8_t Byte;
        int64_t DueMs;
    };

    Clock& Clk;
    SimOptions Opt;
    FaultInjector Fault;
    AvrTarget Avr;
    StorageFlash Store;
    DmxFixture Fix;
    DmxLine Dmx;
    BoxBootloader Boot;
    BoxApplication App;
    BoxState St;
    std::vector<uint8_t> Log;
    std::deque<Pending> Replies;
};

} // namespace vortan::sim
