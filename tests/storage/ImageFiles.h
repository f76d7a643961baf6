#pragma once
// Object files for transfers: the demo image's descriptor block ("VORTAN demo", version 3)
// followed by a byte pattern up to the highest address asked for, written as a binary file.

#include "config/CoTypVar.h"
#include "formats/RWFiles.h"
#include "image/MemRout.h"
#include "storage/SlotStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vortan::test {

inline constexpr int32_t DESCRIPTOR_END = 0x60;

// Writes the file and returns the image as the program will load it.
inline std::unique_ptr<MemImage> WriteImageFile(const std::string& Path, int32_t Stop) {
    auto Mem = std::make_unique<MemImage>();
    const std::string Demo = std::string(VORTAN_SOURCE_DIR) + "/examples/demo.hex";
    if (!LoadFile(*Mem, Demo, 1, 1).empty()) return nullptr;
    for (int32_t A = DESCRIPTOR_END; A <= Stop; ++A)
        Mem->WriteByte(A, (A / 700) % 4 == 3 ? 0xFF : (A * 13 + 5) & 0xFF);
    Mem->MemStopAdr = Stop;
    if (!SaveFile(*Mem, Path, 0, 1).empty()) return nullptr;
    GetDataInfo(*Mem);
    return Mem;
}

// The sector of SectorSize bytes that a slot transfer of Image leaves: header, title, the image
// up to 8 bytes before its slot stream's end, then erased flash.
inline std::vector<uint8_t> ExpectedSlot(const MemImage& Image, const Settings& Set, std::size_t SectorSize) {
    const auto Head = SlotHead(Image, Set);
    std::vector<uint8_t> E(Head.begin(), Head.end());
    for (int32_t A = 0; A <= SlotStreamEnd(Image.MemStopAdr) - 8; ++A)
        E.push_back(static_cast<uint8_t>(Image.ByteAt(A)));
    E.resize(SectorSize, 0xFF);
    return E;
}

} // namespace vortan::test
