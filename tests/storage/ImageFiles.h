#pragma once
// Object files for transfers: the demo image's descriptor block ("VORTAN demo", version 3)
// followed by a byte pattern up to the highest address asked for, written as a binary file.

#include "formats/RWFiles.h"
#include "image/MemRout.h"

#include <memory>
#include <string>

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

} // namespace vortan::test
