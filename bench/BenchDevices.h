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

#include <cstdint>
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
        Inner.SleepMs(Ms);
    }
    int64_t WaitedMs = 0;

  private:
    SteadyClock Inner;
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
