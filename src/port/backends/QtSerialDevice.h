#pragma once
// The serial device over QSerialPort, used in blocking mode (no event loop needed).

#include "port/SerialDevice.h"

#include <memory>

class QSerialPort;

namespace vortan {

class QtSerialDevice final : public SerialDevice {
  public:
    QtSerialDevice();
    ~QtSerialDevice() override;

    bool Open(const std::string& Path, int32_t Baud) override;
    void Close() override;
    bool IsOpen() const override;
    bool Write(const uint8_t* Data, std::size_t Count) override;
    int32_t ReadByte(int32_t TimeoutMs) override;
    void Purge() override;

  private:
    std::unique_ptr<QSerialPort> Port;
};

} // namespace vortan
