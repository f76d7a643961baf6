#pragma once
// A serial device that passes everything to another one. Test links that change one thing on
// the way (a refused command, a missing reply) derive from it and override only that.

#include "port/SerialDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>

class WrappedDevice : public vortan::SerialDevice {
  public:
    explicit WrappedDevice(vortan::SerialDevice& Inner) : Inner(Inner) {}
    bool Open(const std::string& Path, int32_t Baud) override { return Inner.Open(Path, Baud); }
    void Close() override { Inner.Close(); }
    bool IsOpen() const override { return Inner.IsOpen(); }
    bool Write(const uint8_t* Data, std::size_t Count) override { return Inner.Write(Data, Count); }
    int32_t ReadByte(int32_t TimeoutMs) override { return Inner.ReadByte(TimeoutMs); }
    void Purge() override { Inner.Purge(); }

  protected:
    vortan::SerialDevice& Inner;
};
