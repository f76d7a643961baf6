#pragma once
// The box's own storage flash: 16 sectors, one slot each, written through a page buffer in
// 32-byte blocks, read back in 8-byte groups.

#include <array>
#include <cstdint>
#include <vector>

namespace vortan::sim {

class StorageFlash {
  public:
    static constexpr int SECTORS = 16;
    static constexpr uint32_t PAGE = 256;

    explicit StorageFlash(int32_t StorageCode);

    uint32_t SectorSize() const { return Size; }

    // Selects a sector; an out-of-range number leaves none selected.
    void Select(uint8_t Sector);
    bool Erase(); // the selected sector
    bool ResetPosition();
    // Stages one block; returns the box's sum of it.
    uint8_t StageBlock(const uint8_t* Block);
    bool CommitBlock(); // the staged block into the page buffer (218)
    bool SkipBlock();   // an all-$FF block (221)
    bool ProgramRest(); // the partly filled page (220)
    // Eight bytes from the position and their sum; bytes past the sector read $FF.
    std::array<uint8_t, 9> ReadGroup();
    // Whether the slot in the sector holds a header whose checksum matches its image bytes.
    bool Check(uint8_t Sector) const;
    // Version and 20 name bytes of the slot header; version 0 and blanks for an unused sector.
    std::array<uint8_t, 21> FileListEntry(uint8_t Sector) const;

    // Inspection.
    const std::vector<uint8_t>& Sector(int S) const { return At(S); }
    // False while sector S has never been looked at: it is then blank.
    bool Touched(int S) const { return !Sectors[static_cast<std::size_t>(S)].empty(); }
    std::vector<uint8_t>& Sector(int S) { return At(S); }
    int Selected() const { return Sel; }
    uint32_t Position() const { return Pos; }

  private:
    bool ProgramPage();
    bool PageFull() const { return Pos % PAGE == 0; }

    uint32_t Size;
    std::vector<uint8_t>& At(int S) const;
    mutable std::vector<std::vector<uint8_t>> Sectors;
    int Sel = 0; // the box starts with the first sector selected
    uint32_t Pos = 0;
    std::array<uint8_t, 32> Staged{};
    bool HasStaged = false;
    std::array<uint8_t, PAGE> PageBuf{};
    bool PageDirty = false;
};

} // namespace vortan::sim
