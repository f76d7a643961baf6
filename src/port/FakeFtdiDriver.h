#pragma once
// An FTDI driver without hardware: a scripted list of devices, the opened one wired to a byte
// peer (the box simulator or a test's recorder), with failure switches and an optional model
// of the chip's latency timer (received bytes reach the PC only when the timer runs out).

#include "port/Clock.h"
#include "port/FtdiDriver.h"
#include "port/SerialDevice.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vortan {

class FakeFtdiDriver final : public FtdiDriver {
  public:
    struct Device {
        std::string Description;
        SerialDevice* Peer = nullptr;
    };

    explicit FakeFtdiDriver(Clock& Clk) : Clk(Clk) {}

    int32_t DeviceCount(uint32_t& Count) override;
    int32_t DeviceDescription(uint32_t Index, std::string& Description) override;
    int32_t OpenByDescription(const std::string& Description) override;
    int32_t Close() override;
    int32_t SetLatencyTimer(uint8_t Ms) override;
    int32_t SetLine(uint32_t Baud) override;
    int32_t PurgeRx() override;
    int32_t QueueStatus(uint32_t& Bytes) override;
    int32_t Write(const uint8_t* Data, uint32_t Count, uint32_t& Written) override;
    int32_t Read(uint8_t* Data, uint32_t Count, uint32_t& Got) override;

    // When the next byte the chip holds reaches the PC (clock milliseconds), -1 when it holds none.
    int64_t NextArrivalMs();

    std::vector<Device> Devices;
    bool ModelLatency = false;
    bool FailQueueStatus = false;
    bool FailOpen = false;

    // What happened, for the tests to look at.
    int32_t Opened = -1; // index of the open device, -1 = none
    std::string OpenedDescription;
    uint8_t LatencyMs = 16; // the chip's default
    uint32_t LineBaud = 0;  // 0 = the line was never set since the open
    int32_t PurgeCalls = 0;
    std::vector<std::vector<uint8_t>> Writes;
    int32_t QueueCalls = 0;
    int32_t ReadCalls = 0;
    int32_t CloseCalls = 0;

  private:
    struct Pending {
        uint8_t Byte;
        int64_t Due;
    };
    void Collect();
    uint32_t Visible() const;

    Clock& Clk;
    std::deque<Pending> Rx;
};

} // namespace vortan
