#include "image/MemRout.h"

#include <cstring>

namespace vortan {

// memset rather than value-initialisation: an unoptimised build clears the 16 MiB byte by byte.
MemImage::MemImage() : DataAry(new uint8_t[DATA_ARY_SIZE]) {
    std::memset(DataAry.get(), 0, DATA_ARY_SIZE);
}

std::string MemImage::InitMemRout() {
    DefMemDat = 0xFF;
    ClrMemFlg = true;
    ClearMem();
    return {};
}

void MemImage::ClearMem() {
    if (!ClrMemFlg) return;
    std::memset(DataAry.get(), DefMemDat, DATA_ARY_SIZE);
    MemStartAdr = NO_START_ADR;
    MemStopAdr = 0;
    Desc.GTypNr = 0;
    Desc.AppVersNr = 0;
    Desc.AppCpuNr = 0;
    Desc.AppVersMin = 0;
    Desc.AppBaudRate = 0;
    Desc.AppPageLen = 0;
    Desc.AppPgPrgTi = 0;
    Desc.AppEraseTi = 0;
}

void MemImage::WriteByte(int32_t Adr, int32_t B) {
    // Bounds widen before the range test, so a dropped byte still moves them.
    if (Adr > MemStopAdr) MemStopAdr = Adr;
    if (Adr < MemStartAdr) MemStartAdr = Adr;
    if (Adr >= 0 && Adr <= MAXRAMMEM) DataAry[static_cast<std::size_t>(Adr)] = static_cast<uint8_t>(B);
}

} // namespace vortan
