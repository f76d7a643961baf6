#pragma once
// Firmware for a DMX fixture as the tests send it: deterministic bytes with a type-7
// descriptor block near the start that names the device type, version and controller.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vortan::test {

inline constexpr int32_t DESCRIPTOR_AT = 0x16;

inline std::vector<uint8_t> FixtureImage(std::size_t Size, uint8_t GTypNr, uint8_t Version, uint8_t Cpu) {
    std::vector<uint8_t> Img(Size);
    uint32_t X = 12345;
    for (uint8_t& B : Img) {
        X = X * 1103515245u + 12345u;
        B = static_cast<uint8_t>(X >> 16);
        // No stray descriptor or version marker in the filler.
        if (B == 0xA5) B = 0xA4;
    }
    const std::size_t A = DESCRIPTOR_AT;
    const uint8_t Block[] = {0,       0,   0,    0,    0,    GTypNr, 0xA5, 0x55, 0x07,
                             Version, Cpu, 0xEF, 0xD9, 0xFF, 'D',    'M',  'X',  0};
    // Images too short for the block are plain filler.
    if (Size < A - 6 + sizeof Block) return Img;
    for (std::size_t I = 0; I < sizeof Block; ++I)
        Img[A - 6 + I] = Block[I];
    return Img;
}

inline void WriteImage(const std::string& Path, const std::vector<uint8_t>& Img) {
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(Img.data()), static_cast<std::streamsize>(Img.size()));
}

} // namespace vortan::test
