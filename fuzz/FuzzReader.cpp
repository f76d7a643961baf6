// libFuzzer entry for one reader of outside bytes; VORTAN_FUZZ_PARSER names the reader.

#include "formats/BinFile.h"
#include "formats/HexDump.h"
#include "formats/IntelHex.h"
#include "formats/Motorola.h"
#include "formats/Tektronix.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace vortan;

[[maybe_unused]] std::string ParseBin(MemImage& Mem, std::string_view Bytes, int32_t) {
    PutBinBytes(Mem, Bytes);
    return {};
}

// Clearing all 16 MiB on every input would cost most of the run; instead ClearMem is switched
// off and only the range the input wrote is put back.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    static MemImage Mem = [] {
        MemImage M;
        M.InitMemRout();
        M.ClrMemFlg = false;
        return M;
    }();
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    // The last byte's low bit picks the language, so both message sets run.
    const int32_t Language = (Size > 0 && (Data[Size - 1] & 1)) ? 2 : 1;
    VORTAN_FUZZ_PARSER(Mem, Text, Language);
    RestoreImage(Mem);
    return 0;
}
