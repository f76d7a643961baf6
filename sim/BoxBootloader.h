#pragma once
// The box's own bootloader and the application flash it rewrites. The firmware version the box
// reports is read from the descriptor block inside that flash.

#include "ReplySink.h"

#include <cstdint>
#include <vector>

namespace vortan::sim {

class BoxBootloader {
  public:
    static constexpr uint32_t FLASH_SIZE = 120 * 1024; // application area below the boot section
    static constexpr uint32_t PAGE_BYTES = 256;
    static constexpr int64_t ERASE_MS = 1200;

    BoxBootloader(int32_t FirmwareVersion, bool NoDelays);

    // One byte from the host while the bootloader runs; true when it starts the application.
    bool Feed(uint8_t B, ReplySink& Out);

    // Firmware version of the application in flash; the last known one when it carries none.
    int32_t FirmwareVersion() const { return Version; }
    bool ApplicationValid() const { return Mem[0] != 0xFF || Mem[1] != 0xFF; }

    // Inspection.
    const std::vector<uint8_t>& Flash() const { return Mem; }
    int PagesProgrammed() const { return Pages; }
    int Erases() const { return EraseCount; }

  private:
    void ReadVersion();

    bool NoDelay;
    int32_t Version;
    std::vector<uint8_t> Mem;
    uint32_t Ptr = 0;
    int Marker = -1;
    std::vector<std::pair<uint32_t, uint8_t>> PageBuf;
    int Pages = 0;
    int EraseCount = 0;
};

} // namespace vortan::sim
