#pragma once
// Devices the benchmarks put under the production port layer: a byte counter around the real
// serial device, a port map with the one pty, and the port stack over both.

#include "config/CoTypVar.h"
#include "port/Clock.h"
#include "port/ComNames.h"
#include "port/ComRt.h"
#include "port/D2XXUnit.h"
#include "port/FakeFtdiDriver.h"
#include "port/SerialDevice.h"
#include "protocol/Progrout.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace vortan::bench {

// Counts the bytes that cross the device in each direction.
class CountingDevice final : public SerialDevice {
  public:
    explicit CountingDevice(SerialDevice& Inner) : Inner(Inner) {}
    bool Open(const std::string& P, int32_t B) override { return Inner.Open(P, B); }
    void Close() override { Inner.Close(); }
    bool IsOpen() const override { return Inner.IsOpen(); }
    bool Write(const uint8_t* D, std::size_t N) override {
        Out += static_cast<int64_t>(N);
        return Inner.Write(D, N);
    }
    int32_t ReadByte(int32_t T) override {
        const int32_t B = Inner.ReadByte(T);
        In += B >= 0;
        return B;
    }
    void Purge() override { Inner.Purge(); }
    int64_t Out = 0;
    int64_t In = 0;

  private:
    SerialDevice& Inner;
};

// The steady clock, adding up the fixed waits (DelayMs) of the port layer and the sequences.
class WaitCountingClock final : public Clock {
  public:
    int64_t NowMs() override { return Inner.NowMs(); }
    void SleepMs(int64_t Ms) override {
        WaitedMs += Ms > 0 ? Ms : 0;
        if (OnSleep) OnSleep(Ms);
        Inner.SleepMs(Ms);
    }
    int64_t WaitedMs = 0;
    std::function<void(int64_t)> OnSleep;

  private:
    SteadyClock Inner;
};

// A serial device behind the kernel's USB-serial driver (ttyUSB) on an FTDI chip, on the fake
// clock: what the box sends reaches a read only once the chip's latency timer has run out (the
// fake driver's model); a read waits for that, the box's own reply time polled by the millisecond.
class KernelAdapterModel final : public SerialDevice {
  public:
    KernelAdapterModel(FakeClock& Clk, SerialDevice& Box, uint8_t LatencyMs) : Clk(Clk), Chip(Clk) {
        Chip.ModelLatency = true;
        Chip.Devices = {{"adapter", &Box}};
        Chip.OpenByDescription("adapter");
        Chip.SetLatencyTimer(LatencyMs);
    }
    bool Open(const std::string&, int32_t) override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    bool Write(const uint8_t* D, std::size_t N) override {
        uint32_t Written = 0;
        return Chip.Write(D, static_cast<uint32_t>(N), Written) == FT_OK;
    }
    int32_t ReadByte(int32_t TimeoutMs) override {
        const int64_t End = Clk.NowMs() + (TimeoutMs > 0 ? TimeoutMs : 0);
        for (;;) {
            uint32_t Waiting = 0;
            Chip.QueueStatus(Waiting);
            if (Waiting > 0) {
                uint8_t B = 0;
                Chip.Read(&B, 1, Waiting);
                return B;
            }
            if (Clk.NowMs() >= End) return -1;
            const int64_t Next = Chip.NextArrivalMs();
            Clk.SleepMs(Next < 0 ? 1 : std::min(Next, End) - Clk.NowMs());
        }
    }
    void Purge() override { Chip.PurgeRx(); }

  private:
    FakeClock& Clk;
    FakeFtdiDriver Chip;
};

class OnePort final : public PortResolver {
  public:
    explicit OnePort(std::string P) : Path(std::move(P)) {}
    std::string DevicePath(const std::string&) override { return Path; }

  private:
    std::string Path;
};

// The production stack (port layer and command set) on one counted device and one pty.
struct Stack {
    Stack(SerialDevice& Dev, const std::string& Pty) : Count(Dev), Ports(Pty) {
        Com.CreateCom();
        Com.OpenCom(1, 115200);
    }
    CountingDevice Count;
    WaitCountingClock Clk;
    FakeFtdiDriver NoUsb{Clk};
    D2XXUnit Usb{NoUsb};
    OnePort Ports;
    ComRt Com{Count, Usb, Clk, Ports, nullptr};
    Settings S;
    Progrout P{Com, S};
};

} // namespace vortan::bench
