#pragma once
// A DMX fixture of one device type on the box's RS485 line. It watches the DMX frames for the
// bootloader start and stop patterns and, in its bootloader, takes new firmware from the line.
// Its bootloader writes whole pages of its own size: a page that does not start on a page
// boundary, or that holds more bytes than a page, is ignored.

#include <cstdint>
#include <vector>

namespace vortan::sim {

class DmxFixture {
  public:
    // PageBytes 0: the page of its controller (an unknown part has no flash).
    DmxFixture(int32_t DeviceType, int32_t CpuCode, int32_t Version, uint32_t PageBytes);

    // The same frame content was on the line for DurationMs.
    void SeeFrames(const uint8_t* Channels, int64_t DurationMs);
    // One byte forwarded to the line by the box's tunnel.
    void LineByte(uint8_t B);

    // Inspection.
    bool InBootloader() const { return St != State::Running; }
    bool Refused() const { return WasRefused; }
    bool Started() const { return WasStarted; }
    int32_t Version() const { return Vers; }
    int32_t DeviceType() const { return Type; }
    int PagesProgrammed() const { return Pages; }
    int PagesIgnored() const { return Ignored; }
    uint32_t PageBytes() const { return Page; }
    int Erases() const { return EraseCount; }
    const std::vector<uint8_t>& Flash() const { return Mem; }
    std::vector<uint8_t>& Flash() { return Mem; }

  private:
    enum class State { Running, Sync, Header, Programming };

    void Command(uint8_t B);
    void DataByte(uint8_t B);

    int32_t Type;
    int32_t Vers;
    uint32_t Page;
    std::vector<uint8_t> Mem;
    State St = State::Running;
    int SyncPos = 0;
    int Marker = -1; // word marker waiting for its coded byte
    uint32_t Ptr = 0;
    std::vector<uint8_t> Header; // bytes of the version and zero word
    std::vector<std::pair<uint32_t, uint8_t>> PageBuf;
    bool Accepted = false;
    int32_t NewVersion = -1;
    bool WasRefused = false;
    bool WasStarted = false;
    int Pages = 0;
    int Ignored = 0;
    int EraseCount = 0;
};

} // namespace vortan::sim
