#pragma once
// Bench helpers: a serial device that counts the bytes crossing it, and a port map with one path.

#include "port/ComNames.h"
#include "port/SerialDevice.h"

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

class OnePort final : public PortResolver {
  public:
    explicit OnePort(std::string P) : Path(std::move(P)) {}
    std::string DevicePath(const std::string&) override { return Path; }

  private:
    std::string Path;
};

} // namespace vortan::bench
