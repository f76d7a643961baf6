#include "config/Catalogue.h"

#include <algorithm>
#include <array>

namespace vortan {
namespace {

struct ProzRow {
    int32_t Code;
    const char* Name;
    int32_t FlashBytes;
    int32_t PageBytes;
    uint8_t Fuses;
    bool Bytewise;
};

constexpr uint8_t NO_FUSES = 0;
constexpr uint8_t L = FUSE_LOW_BYTE;
constexpr uint8_t LH = FUSE_LOW_BYTE | FUSE_HIGH_BYTE;
constexpr uint8_t LHE = ALL_FUSE_BYTES;
constexpr bool PAGES = false;
constexpr bool BYTES = true;

constexpr std::array<ProzRow, 42> PROZ_TABLE{{
    {AT89S8252, "AT 89S 8252", 8192, 64, NO_FUSES, BYTES},
    {AT90S1200, "AT 90S 1200", 1024, 64, NO_FUSES, BYTES},
    {AT90S2313, "AT 90S 2313", 2048, 64, NO_FUSES, BYTES},
    {AT90S2323, "AT 90S 2323", 2048, 64, NO_FUSES, BYTES},
    {AT90S4414, "AT 90S 4414", 4096, 64, NO_FUSES, BYTES},
    {AT90S8515, "AT 90S 8515", 8192, 64, NO_FUSES, BYTES},
    {AT90S4433, "AT 90S 4433", 4096, 64, NO_FUSES, BYTES},
    {AT90S8535, "AT 90S 8535", 8192, 64, NO_FUSES, BYTES},
    {ATMEGA8, "ATMEGA 8", 8192, 64, LH, PAGES},
    {ATMEGA16, "ATMEGA 16", 16384, 128, LH, PAGES},
    {ATMEGA8515, "ATMEGA 8515", 8192, 64, LH, PAGES},
    {ATMEGA32, "ATMEGA 32", 32768, 128, LH, PAGES},
    {ATMEGA64, "ATMEGA 64", 65536, 256, LHE, PAGES},
    {ATMEGA128, "ATMEGA 128", 131072, 256, LHE, PAGES},
    {ATMEGA103, "ATMEGA 103", 131072, 64, NO_FUSES, BYTES},
    {ATMEGA161, "ATMEGA 161", 16384, 128, L, PAGES},
    {ATMEGA323, "ATMEGA 323", 32768, 128, LH, PAGES},
    {AT90PWM3, "AT90PWM3", 8192, 64, LHE, PAGES},
    {AT90PWM316, "AT90PWM316", 16384, 128, LHE, PAGES},
    {ATMEGA164, "ATMEGA 164", 16384, 128, LHE, PAGES},
    {ATMEGA324, "ATMEGA 324", 32768, 128, LHE, PAGES},
    {AT90CAN128, "AT90CAN128", 131072, 256, LHE, PAGES},
    {ATMEGA328, "ATMEGA 328", 32768, 128, LHE, PAGES},
    {TINY2313, "Tiny2313", 2048, 32, LHE, PAGES},
    {ATINY13, "ATtiny13", 1024, 32, LH, PAGES},
    {ATINY45, "ATtiny45", 4096, 64, LHE, PAGES},
    {ATINY25, "ATtiny25", 2048, 32, LHE, PAGES},
    {ATINY44, "ATtiny44", 4096, 64, LHE, PAGES},
    {ATINY24, "ATtiny24", 2048, 32, LHE, PAGES},
    {CPU_GEN_64MB, "Generic CPU 64MB", 67108864, 64, NO_FUSES, BYTES},
    {CPU_GEN_32MB, "Generic CPU 32MB", 33554432, 64, NO_FUSES, BYTES},
    {CPU_GEN_16MB, "Generic CPU 16MB", 16777216, 64, NO_FUSES, BYTES},
    {CPU_GEN_8MB, "Generic CPU 8MB", 8388608, 64, NO_FUSES, BYTES},
    {CPU_GEN_4MB, "Generic CPU 4MB", 4194304, 64, NO_FUSES, BYTES},
    {CPU_GEN_2MB, "Generic CPU 2MB", 2097152, 64, NO_FUSES, BYTES},
    {CPU_GEN_1MB, "Generic CPU 1MB", 1048576, 64, NO_FUSES, BYTES},
    {CPU_GEN_512KB, "Generic CPU 512KB", 524288, 64, NO_FUSES, BYTES},
    {CPU_GEN_256KB, "Generic CPU 256KB", 262144, 64, NO_FUSES, BYTES},
    {CPU_GEN_128KB, "Generic CPU 128KB", 131072, 64, NO_FUSES, BYTES},
    {CPU_GEN_64KB, "Generic CPU 64KB", 65536, 64, NO_FUSES, BYTES},
    {CPU_GEN_32KB, "Generic CPU 32KB", 32768, 64, NO_FUSES, BYTES},
    {CPU_GEN_16KB, "Generic CPU 16KB", 16384, 64, NO_FUSES, BYTES},
}};

const ProzRow* FindRow(int32_t PT) {
    const auto It =
        std::find_if(PROZ_TABLE.begin(), PROZ_TABLE.end(), [PT](const ProzRow& R) { return R.Code == PT; });
    return It == PROZ_TABLE.end() ? nullptr : &*It;
}

} // namespace

std::vector<int32_t> ProzCodes() {
    std::vector<int32_t> Codes;
    for (const ProzRow& R : PROZ_TABLE)
        Codes.push_back(R.Code);
    std::sort(Codes.begin(), Codes.end());
    return Codes;
}

std::string GetProzName(int32_t PT) {
    const ProzRow* R = FindRow(PT);
    return R ? R->Name : "";
}

int32_t GetProzSizeInByte(int32_t PT) {
    const ProzRow* R = FindRow(PT);
    return R ? R->FlashBytes : 0;
}

int32_t GetProzPageByte(int32_t PT) {
    const ProzRow* R = FindRow(PT);
    return R ? R->PageBytes : 64;
}

bool GetProzExFuse(int32_t PT) {
    return (GetProzFuseBytes(PT) & FUSE_EXT_BYTE) != 0;
}

uint8_t GetProzFuseBytes(int32_t PT) {
    const ProzRow* R = FindRow(PT);
    return R ? R->Fuses : NO_FUSES;
}

bool ProgramsBytewise(int32_t PT) {
    const ProzRow* R = FindRow(PT);
    return !R || R->Bytewise;
}

} // namespace vortan
