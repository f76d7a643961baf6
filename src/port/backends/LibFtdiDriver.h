#pragma once
// The FTDI driver over libftdi1. libftdi has no queue-status call: received bytes are
// gathered by short reads into a buffer of our own, whose fill level is the queue status.

#include "port/FtdiDriver.h"

#include <cstdint>
#include <string>
#include <vector>

struct ftdi_context;

namespace vortan {

class LibFtdiDriver final : public FtdiDriver {
  public:
    LibFtdiDriver();
    ~LibFtdiDriver() override;
    LibFtdiDriver(const LibFtdiDriver&) = delete;
    LibFtdiDriver& operator=(const LibFtdiDriver&) = delete;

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

  private:
    // Descriptions of the attached FTDI devices, in the order libftdi finds them.
    int32_t Scan();

    ftdi_context* Ctx = nullptr;
    bool IsOpen = false;
    std::vector<std::string> Descriptions;
    std::vector<uint8_t> RxBuf;
};

} // namespace vortan
