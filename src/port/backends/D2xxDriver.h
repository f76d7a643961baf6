#pragma once
// The FTDI driver over FTDI's own D2XX library, ftd2xx.dll, as Windows users have it installed.
// The library is loaded at run time, never linked: without it there are no FTDI devices, and
// the program still runs on COM ports. It is looked for only in the program's folder and in
// System32, never in the working folder or on PATH.

#include "port/FtdiDriver.h"

#include <filesystem>
#include <memory>

namespace vortan {

class D2xxDriver final : public FtdiDriver {
  public:
    // The library from the folder of the running program, else from System32.
    D2xxDriver();
    // The library from Dir, else from System32.
    explicit D2xxDriver(const std::filesystem::path& Dir);
    ~D2xxDriver() override;
    D2xxDriver(const D2xxDriver&) = delete;
    D2xxDriver& operator=(const D2xxDriver&) = delete;

    bool Loaded() const { return Lib != nullptr; }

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
    struct Api;

    void* Lib = nullptr;
    std::unique_ptr<Api> Fn;
    void* Handle = nullptr;
};

} // namespace vortan
