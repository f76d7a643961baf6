#include "StorageFlash.h"

#include <algorithm>

namespace vortan::sim {

namespace {
constexpr uint32_t HEADER = 40; // slot header and title before the image bytes
}

StorageFlash::StorageFlash(int32_t StorageCode)
    : Size((StorageCode == 40 ? 8u : 2u) * 1024u * 1024u / SECTORS), Sectors(SECTORS) {
    PageBuf.fill(0xFF);
}

std::vector<uint8_t>& StorageFlash::At(int S) const {
    // A sector takes its memory once something looks at it: most runs touch few of them.
    auto& Sec = Sectors[static_cast<std::size_t>(S)];
    if (Sec.empty()) Sec.assign(Size, 0xFF);
    return Sec;
}

void StorageFlash::Select(uint8_t Sector) {
    Sel = Sector < SECTORS ? Sector : -1;
    Pos = 0;
    HasStaged = false;
    PageBuf.fill(0xFF);
    PageDirty = false;
}

bool StorageFlash::Erase() {
    if (Sel < 0) return false;
    std::fill(At(Sel).begin(), At(Sel).end(), 0xFF);
    return true;
}

bool StorageFlash::ResetPosition() {
    Pos = 0;
    HasStaged = false;
    PageBuf.fill(0xFF);
    PageDirty = false;
    return Sel >= 0;
}

uint8_t StorageFlash::StageBlock(const uint8_t* Block) {
    uint8_t Sum = 0;
    for (std::size_t I = 0; I < Staged.size(); ++I) {
        Staged[I] = Block[I];
        Sum = static_cast<uint8_t>(Sum + Block[I]);
    }
    HasStaged = true;
    return Sum;
}

bool StorageFlash::CommitBlock() {
    if (Sel < 0 || !HasStaged || Pos + 32 > Size) return false;
    std::copy(Staged.begin(), Staged.end(), PageBuf.begin() + Pos % PAGE);
    HasStaged = false;
    PageDirty = true;
    Pos += 32;
    return PageFull() ? ProgramPage() : true;
}

bool StorageFlash::SkipBlock() {
    if (Sel < 0 || Pos + 32 > Size) return false;
    Pos += 32;
    // A clean page buffer is all $FF already: nothing to program.
    return PageFull() && PageDirty ? ProgramPage() : true;
}

bool StorageFlash::ProgramRest() {
    if (Sel < 0) return false;
    return PageDirty ? ProgramPage() : true;
}

bool StorageFlash::ProgramPage() {
    // The page that holds the last byte written: the buffer belongs to the page before Pos
    // when Pos just reached a page boundary.
    const uint32_t Base = (Pos == 0 ? 0 : (Pos - 1) / PAGE * PAGE);
    auto& S = At(Sel);
    for (uint32_t I = 0; I < PAGE && Base + I < Size; ++I)
        S[Base + I] &= PageBuf[I];
    PageBuf.fill(0xFF);
    PageDirty = false;
    return true;
}

std::array<uint8_t, 9> StorageFlash::ReadGroup() {
    std::array<uint8_t, 9> G{};
    uint8_t Sum = 0;
    for (std::size_t I = 0; I < 8; ++I) {
        G[I] = (Sel >= 0 && Pos < Size) ? At(Sel)[Pos] : 0xFF;
        Sum = static_cast<uint8_t>(Sum + G[I]);
        ++Pos;
    }
    G[8] = Sum;
    return G;
}

bool StorageFlash::Check(uint8_t Sector) const {
    if (Sector >= SECTORS) return false;
    const auto& S = At(Sector);
    const uint32_t Stop = S[1] | (S[2] << 8) | (static_cast<uint32_t>(S[3]) << 16);
    if (HEADER + static_cast<uint64_t>(Stop) >= Size) return false;
    uint8_t Sum = 0;
    for (uint32_t A = 0; A <= Stop; ++A)
        Sum = static_cast<uint8_t>(Sum + S[HEADER + A]);
    return Sum == S[0];
}

std::array<uint8_t, 21> StorageFlash::FileListEntry(uint8_t Sector) const {
    std::array<uint8_t, 21> E{};
    E.fill(' ');
    E[0] = 0;
    if (Sector >= SECTORS) return E;
    const auto& S = At(Sector);
    // An erased header names no slot.
    if (S[1] == 0xFF && S[2] == 0xFF && S[3] == 0xFF) return E;
    E[0] = S[8];
    std::copy(S.begin() + 16, S.begin() + 36, E.begin() + 1);
    return E;
}

} // namespace vortan::sim
