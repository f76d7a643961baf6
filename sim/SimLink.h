#pragma once
// The in-process door to the simulated box: a serial device whose peer is the model itself.
// Time passes only through the clock: each byte costs its wire time at the open baud rate
// (10 bit times), a reply the box is still working on is waited for, and a read that gets
// nothing costs its whole time-out.

#include "BoxSim.h"
#include "port/SerialDevice.h"

namespace vortan::sim {

class SimLink final : public vortan::SerialDevice {
  public:
    SimLink(Clock& C, const SimOptions& O = {}) : Clk(C), Box_(C, O) {}

    bool Open(const std::string& Path, int32_t Baud) override;
    void Close() override { IsOpen_ = false; }
    bool IsOpen() const override { return IsOpen_; }
    bool Write(const uint8_t* Data, std::size_t Count) override;
    int32_t ReadByte(int32_t TimeoutMs) override;
    void Purge() override;

    // Whether bytes cost wire time; on by default.
    void SetPacing(bool On) { Pacing = On; }

    BoxSim& Box() { return Box_; }

  private:
    void WireTime();

    Clock& Clk;
    BoxSim Box_;
    bool IsOpen_ = false;
    bool Pacing = true;
    int32_t Baud_ = 115200;
    int64_t Owed = 0; // wire time not yet a whole millisecond, in 1/Baud microseconds
};

} // namespace vortan::sim
