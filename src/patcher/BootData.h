#pragma once
// The rules of the bootloader-data patcher: its processor list, how a loaded descriptor is
// taken over, the fuse texts, and writing the type-7 descriptor block into the image.

#include "image/MemRout.h"

#include <array>
#include <cstdint>
#include <string>

namespace vortan {

struct CpuChoice {
    const char* Entry;
    int32_t Code;
};

inline constexpr std::size_t CPU_CHOICES = 32;
// The processor list, entry 0 = no processor chosen.
extern const std::array<CpuChoice, CPU_CHOICES> CpuNrAry;

// Baud-rate codes 0..4 = 9600, 19200, 38400, 57600, 115200 baud.
inline constexpr int32_t BAUD_CODES = 5;
// Fixed times that a catalogue processor's bootloader gets.
inline constexpr int32_t AVR_PAGE_PROG_MS = 50;
inline constexpr int32_t AVR_ERASE_S = 3;

// Codes 20..60 name catalogue processors, 230..250 generic memory sizes.
inline bool IsCatalogueCpu(int32_t Code) {
    return Code >= 20 && Code <= 60;
}
inline bool IsGenericCpu(int32_t Code) {
    return Code >= 230 && Code <= 250;
}

// The last list index whose code is Code; 0 when none is.
int32_t CpuIndexOf(int32_t Code);

// Takes over the descriptor just loaded: falls back to the defaults for an old processor
// number, clears the dynamic fields for a static block. True for a dynamic block.
bool TakeLoadedDescriptor(DescriptorValues& D);

// The page-length byte of a catalogue processor. The byte ends at 255, so a 256-byte page
// is written as 255, the same byte the slot header carries for it (page size - 1); no
// catalogue processor has a real page of 255 bytes.
int32_t AvrPageLenByte(int32_t PageBytes);
// The page length shown beside the field: bytes for a catalogue processor (255 stands for
// 256), otherwise the field counts 16-byte units.
std::string PageLenText(int32_t AppCpuNr, int32_t AppPageLen);

// A fuse text: decimal, or hexadecimal after "$"; -1 unless it is a number from 0 to 255.
int32_t ParseFuse(const std::string& Text);
// "$" and two hexadecimal digits.
std::string FuseText(int32_t Fuse);

// Writes the descriptor values into the block at Mem.Desc.AdrSignatur. A dynamic block first
// moves 4 bytes up when the three bytes before its device type are 0 and MayMove is set
// (a static block has no room below for the dynamic fields); AdrSignatur follows the move.
// True when the block moved.
bool PatchBootData(MemImage& Mem, bool BLN, bool MayMove);

} // namespace vortan
