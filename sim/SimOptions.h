#pragma once
// What the simulated box is started with: its identity, the parts hanging on it and the
// faults it should show.

#include <cstdint>

namespace vortan::sim {

struct SimFaults {
    int64_t DropReplyN = 0;         // the Nth reply byte (1-based) never leaves the box; 0 = none
    int64_t WrongEchoFrom = 0;      // the Nth block write (1-based) gets a wrong checksum echo; 0 = none
    int64_t WrongEchoCount = 1;     // ... and so do the next Count - 1 block writes
    int64_t WrongPageSumN = 0;      // the Nth target page load (1-based) echoes a wrong checksum; 0 = none
    int64_t SilentTargetAfter = -1; // the target stops answering after this many replies; -1 = never
    int64_t SilentAfterBytes = -1;  // the box ignores everything after this many bytes; -1 = never
};

struct SimOptions {
    int32_t FirmwareVersion = 30;
    int32_t BootloaderVersion = 3;
    int32_t StorageCode = 40; // 38 = 2 MByte, 40 = 8 MByte
    int32_t TargetType = 23;  // catalogue code of the AVR on the ISP cable
    bool TargetPresent = true;
    bool StartInBootloader = false;
    int32_t FixtureType = 7; // device type of the fixture on the DMX line
    int32_t FixtureCpu = 20; // catalogue code of the fixture's controller
    int32_t FixtureVersion = 0x0100;
    bool NoDelays = false; // erase, check and page write take no time
    SimFaults Faults;
};

} // namespace vortan::sim
