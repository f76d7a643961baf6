#include "formats/BinFile.h"

#include "formats/FileText.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace vortan {

namespace {
// Address FFFFFEh is the last one a binary file fills.
constexpr std::size_t MAX_BIN_BYTES = 16777215;
} // namespace

std::string LoadBinFile(MemImage& Mem, const std::string& AktFileName) {
    std::vector<char> Bytes;
    if (ReadWholeFile(AktFileName, Bytes, MAX_BIN_BYTES) != ReadStatus::Ok)
        return "File : " + AktFileName + " not found";
    Mem.ClearMem();
    PutBinBytes(Mem, {Bytes.data(), Bytes.size()});
    return {};
}

void PutBinBytes(MemImage& Mem, std::string_view Bytes) {
    const std::size_t N = std::min(Bytes.size(), MAX_BIN_BYTES);
    if (N == 0) return;
    // Bounds move exactly as byte-wise WriteByte calls from 0 up to N-1 would move them.
    Mem.WriteByte(0, static_cast<uint8_t>(Bytes[0]));
    Mem.WriteByte(static_cast<int32_t>(N - 1), static_cast<uint8_t>(Bytes[N - 1]));
    std::copy_n(Bytes.data(), N, reinterpret_cast<char*>(Mem.Data()));
}

std::string SaveBinFile(const MemImage& Mem, const std::string& AktFileName) {
    if (Mem.MemStartAdr > Mem.MemStopAdr) return "No data in memory";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> F(std::fopen(AktFileName.c_str(), "wb"), &std::fclose);
    if (!F) return "Disk not ready";
    // Bytes outside the image's range read as 0, as ReadByte gives them.
    for (int64_t Adr = Mem.MemStartAdr; Adr <= Mem.MemStopAdr;) {
        if (Adr < 0 || Adr > MAXRAMMEM) {
            if (std::fputc(0, F.get()) == EOF) return "Disk write error or disk full";
            ++Adr;
            continue;
        }
        const int64_t End = std::min<int64_t>(Mem.MemStopAdr, MAXRAMMEM);
        const auto Count = static_cast<std::size_t>(End - Adr + 1);
        if (std::fwrite(Mem.Data() + Adr, 1, Count, F.get()) != Count) return "Disk write error or disk full";
        Adr = End + 1;
    }
    if (std::fclose(F.release()) != 0) return "Disk write error or disk full";
    return {};
}

} // namespace vortan
