#pragma once
// Whether the format dispatch reads Intel HEX yet: tests that load or save firmware files in
// that format skip until the reader and writer are part of the tree.

#include "formats/RWFiles.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace vortan::test {

inline bool IntelHexReadable(const std::filesystem::path& Dir) {
    const std::filesystem::path File = Dir / "probe.hex";
    std::ofstream(File) << ":0100050042B8\n:00000001FF\n";
    MemImage Mem;
    return LoadFile(Mem, File.string(), IntStHex, 2).empty() && Mem.MemStopAdr == 5 && Mem.ByteAt(5) == 0x42;
}

} // namespace vortan::test
