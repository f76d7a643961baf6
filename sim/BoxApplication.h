#pragma once
// The box's application: reads command bytes from the host and answers them, driving the target,
// the storage flash, the box RAM and the DMX line. Each command is a row of one table: its code,
// how many argument bytes follow it, and the handler that acts on it.

#include "ReplySink.h"
#include "port/Clock.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vortan::sim {

class AvrTarget;
class StorageFlash;
class DmxLine;
class FaultInjector;
struct SimOptions;

class BoxApplication {
  public:
    static constexpr uint32_t RAM_SIZE = 16 * 1024;
    static constexpr int64_t ARG_TIMEOUT_MS = 100; // a command left unfinished this long is dropped

    struct Parts {
        AvrTarget& Target;
        StorageFlash& Storage;
        DmxLine& Dmx;
        FaultInjector& Faults;
    };

    BoxApplication(Clock& C, const SimOptions& O, Parts P);

    // One byte from the host; true when the box restarts into its bootloader.
    bool Feed(uint8_t B, int32_t FirmwareVersion, ReplySink& Out);
    // Forgets a half-received command (after a restart).
    void Reset();

    std::vector<uint8_t>& Ram() { return RamMem; }
    const std::vector<uint8_t>& Ram() const { return RamMem; }
    uint32_t RamAddress() const { return RamAdr; }
    uint8_t LastLed() const { return Led; }

  private:
    // One received command with its arguments, as a handler sees it.
    struct Call {
        uint8_t Code;
        const std::vector<uint8_t>& Args;
        int32_t FirmwareVersion;
        ReplySink& Out;
        bool Restart = false; // the handler restarts the box into its bootloader
        uint8_t Arg() const { return Args.empty() ? 0 : Args[0]; }
    };
    struct Command {
        uint8_t Code;
        uint8_t ArgBytes;
        void (*Handler)(BoxApplication&, Call&);
    };
    // The row of a command byte; nullptr for a byte the box does not know.
    static const Command* Find(uint8_t Code);

    bool Execute(int32_t FirmwareVersion, ReplySink& Out);
    void TargetReply(uint8_t B, ReplySink& Out, int64_t DelayMs = 0);
    int64_t WorkMs(int64_t Ms) const;

    Clock& Clk;
    const SimOptions& Opt;
    Parts P;
    std::vector<uint8_t> RamMem;
    uint32_t RamAdr = 0;
    uint8_t AdrLow7 = 0;
    std::array<uint8_t, 3> Instr{};
    uint8_t Led = 0;
    // The command being received and its argument bytes.
    const Command* Cmd = nullptr;
    std::vector<uint8_t> Args;
    int64_t LastByteMs = 0;
};

} // namespace vortan::sim
