#include "formats/BinFile.h"

#include "formats/FileText.h"

#include <algorithm>
#include <vector>

namespace vortan {

namespace {

// A binary file fills the image from address 0 up to FFFFFFh at most.
constexpr std::size_t MAX_BIN_BYTES = std::size_t{MAXRAMMEM} + 1;

void PutBinBytes(MemImage& Mem, std::string_view Bytes) {
    const std::size_t N = std::min(Bytes.size(), MAX_BIN_BYTES);
    if (N == 0) return;
    // Bounds move exactly as byte-wise WriteByte calls from 0 up to N-1 would move them.
    Mem.WriteByte(0, static_cast<uint8_t>(Bytes[0]));
    Mem.WriteByte(static_cast<int32_t>(N - 1), static_cast<uint8_t>(Bytes[N - 1]));
    std::copy_n(Bytes.data(), N, reinterpret_cast<char*>(Mem.Data()));
}

} // namespace

std::string LoadBinFile(MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    std::vector<char> Bytes;
    switch (ReadWholeFile(AktFileName, Bytes, MAX_BIN_BYTES)) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::TooLarge:
        Mem.ClearMem();
        return FileTooLargeText(Language, MAX_BIN_BYTES);
    case ReadStatus::OpenFailed:
    case ReadStatus::ReadFailed:
        return "File : " + AktFileName + " not found";
    }
    return ParseBinFile(Mem, {Bytes.data(), Bytes.size()}, Language);
}

std::string ParseBinFile(MemImage& Mem, std::string_view Bytes, int32_t Language) {
    Mem.ClearMem();
    if (std::string Foreign = ForeignContentText(Bytes, false, Language); !Foreign.empty()) return Foreign;
    PutBinBytes(Mem, Bytes);
    return {};
}

std::string_view BinContent(const MemImage& Mem) {
    // Clamped to the image, which the dispatch has already checked the bounds against.
    const int64_t First = std::max<int64_t>(Mem.MemStartAdr, 0);
    const int64_t Last = std::min<int64_t>(Mem.MemStopAdr, MAXRAMMEM);
    if (First > Last) return {};
    return {reinterpret_cast<const char*>(Mem.Data()) + First, static_cast<std::size_t>(Last - First + 1)};
}

std::string SaveBinFile(const MemImage& Mem, const std::string& AktFileName) {
    if (Mem.MemStartAdr > Mem.MemStopAdr) return "No data in memory";
    return PutObjectFile(AktFileName, BinContent(Mem), "Disk not ready", "Disk write error or disk full");
}

} // namespace vortan
