#pragma once
// The table of supported processors: a processor code names a part or a generic memory size.

#include <cstdint>
#include <string>
#include <vector>

namespace vortan {

inline constexpr int32_t AT90BEGIN = 0;
inline constexpr int32_t AT90END = 19;
inline constexpr int32_t ATMEGABEGIN = 20;
inline constexpr int32_t ATMEGAEND = 39;
inline constexpr int32_t ATINYEND = 59;
inline constexpr int32_t ATMEGAEXTFUSE = 60;
inline constexpr int32_t CPU_GEN_START = 230;
inline constexpr int32_t CPU_GEN_END = 250;

inline constexpr int32_t AT89S8252 = 0;
inline constexpr int32_t AT90S1200 = 1;
inline constexpr int32_t AT90S2313 = 2;
inline constexpr int32_t AT90S2323 = 3;
inline constexpr int32_t AT90S4414 = 4;
inline constexpr int32_t AT90S8515 = 5;
inline constexpr int32_t AT90S4433 = 6;
inline constexpr int32_t AT90S8535 = 7;
inline constexpr int32_t ATMEGA8 = 20;
inline constexpr int32_t ATMEGA16 = 21;
inline constexpr int32_t ATMEGA8515 = 22;
inline constexpr int32_t ATMEGA32 = 23;
inline constexpr int32_t ATMEGA64 = 24;
inline constexpr int32_t ATMEGA128 = 25;
inline constexpr int32_t ATMEGA103 = 26;
inline constexpr int32_t ATMEGA161 = 27;
inline constexpr int32_t ATMEGA323 = 28;
inline constexpr int32_t AT90PWM3 = 29;
inline constexpr int32_t AT90PWM316 = 30;
inline constexpr int32_t ATMEGA164 = 31;
inline constexpr int32_t ATMEGA324 = 32;
inline constexpr int32_t AT90CAN128 = 33;
inline constexpr int32_t ATMEGA328 = 34;
inline constexpr int32_t TINY2313 = 40;
inline constexpr int32_t ATINY13 = 50;
inline constexpr int32_t ATINY45 = 51;
inline constexpr int32_t ATINY25 = 52;
inline constexpr int32_t ATINY44 = 53;
inline constexpr int32_t ATINY24 = 54;
inline constexpr int32_t CPU_GEN_64MB = 238;
inline constexpr int32_t CPU_GEN_32MB = 239;
inline constexpr int32_t CPU_GEN_16MB = 240;
inline constexpr int32_t CPU_GEN_8MB = 241;
inline constexpr int32_t CPU_GEN_4MB = 242;
inline constexpr int32_t CPU_GEN_2MB = 243;
inline constexpr int32_t CPU_GEN_1MB = 244;
inline constexpr int32_t CPU_GEN_512KB = 245;
inline constexpr int32_t CPU_GEN_256KB = 246;
inline constexpr int32_t CPU_GEN_128KB = 247;
inline constexpr int32_t CPU_GEN_64KB = 248;
inline constexpr int32_t CPU_GEN_32KB = 249;
inline constexpr int32_t CPU_GEN_16KB = 250;

// Fuse bytes as a set: the ones a part has, the ones a run writes.
inline constexpr uint8_t FUSE_LOW_BYTE = 1;
inline constexpr uint8_t FUSE_HIGH_BYTE = 2;
inline constexpr uint8_t FUSE_EXT_BYTE = 4;
inline constexpr uint8_t ALL_FUSE_BYTES = FUSE_LOW_BYTE | FUSE_HIGH_BYTE | FUSE_EXT_BYTE;

// The codes that have a row, in ascending order.
std::vector<int32_t> ProzCodes();
// Display name; empty for a code without a row.
std::string GetProzName(int32_t PT);
// Flash size in bytes; 0 for a code without a row.
int32_t GetProzSizeInByte(int32_t PT);
// Flash page size in bytes; 64 for a code without a row.
int32_t GetProzPageByte(int32_t PT);
// Whether the part has an extended fuse byte.
bool GetProzExFuse(int32_t PT);
// The fuse bytes of the part that the Write Fuse instructions ($AC $A0, $A8, $A4) reach; none for
// a code without a row, the classic parts and the ATmega103, whose fuses are written otherwise.
uint8_t GetProzFuseBytes(int32_t PT);
// Whether the part's flash is programmed a byte at a time (it has no page buffer); so is every
// code without a row.
bool ProgramsBytewise(int32_t PT);

} // namespace vortan
