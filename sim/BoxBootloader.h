#pragma once
// The box's own bootloader and the application flash it rewrites. The firmware version the box
// reports is read from the descriptor block inside that flash.
//
// The bootloader cannot know how long a new firmware was meant to be, but the box can only run
// one that is whole. It judges an application whole when, since the last erase, every page came
// in order from address 0, each a full page in its place and accepted, no loaded bytes were left
// unprogrammed, and the flash holds the descriptor block that names the firmware. A firmware that
// was never erased stays whole until a page is written over it. Starting an application that is
// not whole leaves the box running something that does not answer.

#include "ReplySink.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vortan::sim {

class BoxBootloader {
  public:
    static constexpr uint32_t FLASH_SIZE = 120 * 1024; // application area below the boot section
    static constexpr uint32_t PAGE_BYTES = 256;
    static constexpr int64_t ERASE_MS = 1200;

    enum class Outcome { Stay, StartWhole, StartBroken };

    BoxBootloader(int32_t FirmwareVersion, bool NoDelays);

    // One byte from the host while the bootloader runs; says whether it starts the application.
    Outcome Feed(uint8_t B, ReplySink& Out);
    // The box restarts: a half-received page is lost.
    void Reset();

    // Firmware version of the application that last started.
    int32_t FirmwareVersion() const { return Version; }
    bool ApplicationValid() const { return Mem[0] != 0xFF || Mem[1] != 0xFF; }
    bool ApplicationWhole() const;

    // Inspection.
    const std::vector<uint8_t>& Flash() const { return Mem; }
    int PagesProgrammed() const { return Pages; }
    int Erases() const { return EraseCount; }

  private:
    std::optional<int32_t> DescriptorVersion() const;
    void ProgramPage(ReplySink& Out);
    void DiscardPage();

    bool NoDelay;
    int32_t Version;
    std::vector<uint8_t> Mem;
    uint32_t Ptr = 0;
    int Marker = -1;
    std::vector<std::pair<uint32_t, uint8_t>> PageBuf;
    int Pages = 0;
    int EraseCount = 0;
    // What was written since the last erase.
    bool Erased = false;
    uint32_t NextPage = 0; // pages below it were written whole and in order
    bool Spoiled = false;  // a page out of place, short, refused, lost, or written over the old firmware
};

} // namespace vortan::sim
