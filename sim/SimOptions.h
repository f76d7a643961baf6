#pragma once
// What the simulated box is started with: its identity, the parts hanging on it and the
// faults it should show.

#include <cstdint>

namespace vortan::sim {

struct SimFaults {
    // Replies, on their way from the box to the host.
    int64_t DropReplyN = 0;         // the Nth reply byte (1-based) never leaves the box; 0 = none
    int64_t CorruptReplyN = 0;      // the Nth reply byte (1-based) arrives XOR CorruptReplyMask; 0 = none
    uint8_t CorruptReplyMask = 1;   // non-zero
    int64_t WrongEchoFrom = 0;      // the Nth block write (1-based) gets a wrong checksum echo; 0 = none
    int64_t WrongEchoCount = 1;     // ... and so do the next Count - 1 block writes
    int64_t WrongPageSumN = 0;      // the Nth target page load (1-based) echoes a wrong checksum; 0 = none
    int64_t SilentTargetAfter = -1; // the target stops answering after this many replies; -1 = never
    // Bytes from the host, on their way to the box.
    int64_t LoseHostByteN = 0; // the Nth byte from the host (1-based) never arrives; 0 = none
    int64_t CorruptHostByteN =
        0;                       // the Nth byte from the host (1-based) arrives XOR CorruptHostMask; 0 = none
    uint8_t CorruptHostMask = 1; // non-zero
    int64_t SilentAfterBytes = -1;   // the box ignores everything after this many bytes; -1 = never
    int64_t VanishAfterBytes = -1;   // after this many bytes the box is gone for good; -1 = never
    int64_t VanishAfterReplies = -1; // once this many reply bytes have left, the box is gone; -1 = never
    // With a seed other than 0, one more fault of a kind and at a place drawn from the seed, at
    // most SeedSpan bytes, replies or commands into the run.
    uint64_t Seed = 0;
    int64_t SeedSpan = 1000;

    bool operator==(const SimFaults&) const = default;
};

struct SimOptions {
    int32_t FirmwareVersion = 30;
    int32_t BootloaderVersion = 3;
    int32_t StorageCode = 40; // 38 = 2 MByte, 40 = 8 MByte
    int32_t TargetType = 23;  // part number (AvrParts) of the AVR on the ISP cable
    bool TargetPresent = true;
    bool StartInBootloader = false;
    int32_t FixtureType = 7;         // device type of the fixture on the DMX line
    int32_t FixtureCpu = 20;         // part number of the fixture's controller
    int32_t FixtureVersion = 0x0100; // its firmware version word
    uint32_t FixturePage = 0;        // page size its bootloader takes, in bytes; 0 = its controller's
    bool NoDelays = false;           // erase, check and page write take no time
    SimFaults Faults;
};

} // namespace vortan::sim
