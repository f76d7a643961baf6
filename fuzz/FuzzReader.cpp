// libFuzzer entry for one reader of outside bytes; VORTAN_FUZZ_PARSER names the reader and
// VORTAN_FUZZ_WRITER the writer of the same format. Beyond not crashing: a good load lies in the
// image, and where the format can hold the image, writing it and reading that back gives the
// same bounds and the same bytes.

#include "formats/BinFile.h"
#include "formats/HexDump.h"
#include "formats/IntelHex.h"
#include "formats/Motorola.h"
#include "formats/Tektronix.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace vortan;

// The file for an image that holds data, or nothing where the format cannot hold its range.
// Pick chooses among the variants a format has.
using Written = std::optional<std::string>;

[[maybe_unused]] Written WriteBin(const MemImage& Mem, uint8_t) {
    return std::string(BinContent(Mem));
}
[[maybe_unused]] Written WriteHexDump(const MemImage& Mem, uint8_t) {
    return FormatHexDump(Mem);
}
[[maybe_unused]] Written WriteIntelHex(const MemImage& Mem, uint8_t) {
    return FormatIntelHex(Mem);
}
[[maybe_unused]] Written WriteMotorola(const MemImage& Mem, uint8_t Pick) {
    const int32_t SX = Pick % 3 + 1;
    if (SX == 1 && Mem.MemStopAdr > 0xFFFF) return std::nullopt;
    return FormatMotorola(Mem, SX);
}
[[maybe_unused]] Written WriteTektronics(const MemImage& Mem, uint8_t) {
    if (Mem.MemStopAdr > TEKTRONIX_LAST_ADDRESS) return std::nullopt;
    return FormatTektronics(Mem);
}
[[maybe_unused]] Written WriteTektronicsExt(const MemImage& Mem, uint8_t) {
    if (Mem.MemStopAdr > TEKTRONIX_LAST_ADDRESS) return std::nullopt;
    return FormatTektronicsExt(Mem);
}

// Clearing all 16 MiB on every input would cost most of the run; instead ClearMem is switched
// off and only the range the input wrote is put back.
MemImage ReusedImage() {
    MemImage M;
    M.InitMemRout();
    M.ClrMemFlg = false;
    return M;
}

void RestoreImage(MemImage& Mem) {
    if (Mem.MemStartAdr <= Mem.MemStopAdr) {
        const int64_t First = std::max<int64_t>(Mem.MemStartAdr, 0);
        const int64_t Last = std::min<int64_t>(Mem.MemStopAdr, MAXRAMMEM);
        if (First <= Last)
            std::memset(Mem.Data() + First, Mem.DefMemDat, static_cast<std::size_t>(Last - First + 1));
    }
    Mem.MemStartAdr = NO_START_ADR;
    Mem.MemStopAdr = 0;
}

// Writing and reading back an image of many megabytes takes seconds under the sanitizers, and
// runs through the same code as a narrower one (every address and every 64 KiB crossing can lie
// in a narrower image), so wider images are only held to the bounds.
constexpr int64_t ROUND_TRIP_SPAN = int64_t{1} << 14;

// Aborts unless the image written out and read back is the image.
void CheckRoundTrip(const MemImage& Mem, MemImage& Back, uint8_t Pick, int32_t Language) {
    if (int64_t{Mem.MemStopAdr} - Mem.MemStartAdr >= ROUND_TRIP_SPAN) return;
    const Written File = VORTAN_FUZZ_WRITER(Mem, Pick);
    if (!File) return;
    if (!VORTAN_FUZZ_PARSER(Back, *File, Language).empty()) std::abort();
    if (Back.MemStartAdr != Mem.MemStartAdr || Back.MemStopAdr != Mem.MemStopAdr) std::abort();
    const auto Count = static_cast<std::size_t>(Mem.MemStopAdr - Mem.MemStartAdr + 1);
    if (std::memcmp(Back.Data() + Mem.MemStartAdr, Mem.Data() + Mem.MemStartAdr, Count) != 0) std::abort();
    RestoreImage(Back);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    static MemImage Mem = ReusedImage();
    static MemImage Back = ReusedImage();
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    // The last byte's low bit picks the language, so both message sets run; the first byte
    // picks the writer's variant.
    const int32_t Language = (Size > 0 && (Data[Size - 1] & 1)) ? 2 : 1;
    const uint8_t Pick = Size > 0 ? Data[0] : 0;
    if (VORTAN_FUZZ_PARSER(Mem, Text, Language).empty()) {
        if (Mem.MemStartAdr < 0 || Mem.MemStopAdr > MAXRAMMEM) std::abort();
        if (Mem.MemStartAdr <= Mem.MemStopAdr) CheckRoundTrip(Mem, Back, Pick, Language);
    }
    RestoreImage(Mem);
    return 0;
}
