#pragma once
// A fake of the libftdi1 calls that LibFtdiDriver makes, linked in place of the library: a bus
// of scripted FTDI devices (description, the box's side as a byte peer), every call recorded,
// and a model of the chip's latency timer on a fake clock. What the real library does that the
// driver relies on is kept: an open resets the chip (9600 baud, 16 ms timer, empty buffers),
// ftdi_usb_get_strings reads through a handle that the context already holds (and closes it),
// a read that finds nothing returns after one latency period, and an unplugged device fails
// every call on its handle.

#include "port/Clock.h"
#include "port/SerialDevice.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vortan::test {

struct FakeFtdiChip {
    std::string Description;
    SerialDevice* Peer = nullptr; // the box's side; nullptr answers nothing
    bool Plugged = true;

    // The chip's settings, as the last calls left them.
    int Baud = 9600;
    int LatencyMs = 16;
    int Bits = 8, StopBits = 0, Parity = 0;
    int FlowControl = 0;
    int Dtr = 0, Rts = 0;

    struct Pending {
        uint8_t Byte;
        int64_t Due; // when the latency timer hands it to the PC
    };
    std::deque<Pending> Rx;
};

class FakeLibFtdi {
  public:
    explicit FakeLibFtdi(FakeClock& Clk);
    ~FakeLibFtdi();
    FakeLibFtdi(const FakeLibFtdi&) = delete;
    FakeLibFtdi& operator=(const FakeLibFtdi&) = delete;

    // A device appears on the bus (after the ones already there).
    FakeFtdiChip& Plug(const std::string& Description, SerialDevice* Peer);
    // The device is pulled out; a handle to it stays, dead.
    void Unplug(FakeFtdiChip& Chip) { Chip.Plugged = false; }

    // Every library call but ftdi_read_data with its arguments, as "name" or "name arg,arg".
    std::vector<std::string> Calls;
    // The calls made since the last look, then forgotten.
    std::vector<std::string> TakeCalls();

    // For the fake functions themselves.
    static FakeLibFtdi& Bus();
    FakeClock& Clk;
    std::vector<std::unique_ptr<FakeFtdiChip>> Chips;
    int ReadCalls = 0; // ftdi_read_data calls (polls, so not in Calls)
    void Collect(FakeFtdiChip& Chip);
    int Visible(const FakeFtdiChip& Chip) const;
};

} // namespace vortan::test
