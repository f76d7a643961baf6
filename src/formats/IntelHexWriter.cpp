#include "formats/FileText.h"
#include "formats/IntelHex.h"

#include <algorithm>

namespace vortan {
namespace {

constexpr int64_t INTEL_RECORD_BYTES = 16;
constexpr int64_t BLOCK = 0x10000;
// Blocks 1..15 are reached by segment records (segment k × 1000h); higher ones by linear records.
constexpr uint32_t LAST_SEGMENT_BLOCK = 15;

// Address records already written; the reader adds the segment and linear bases together.
struct Bases {
    uint32_t Segment = 0; // block reached through the segment base
    uint32_t Linear = 0;  // value of the last linear record
};

void AppendRecord(std::string& Out, uint32_t Type, uint32_t Offset, const uint8_t* Data, uint32_t Count) {
    uint32_t Sum = Count + (Offset >> 8) + (Offset & 0xFF) + Type;
    Out.push_back(':');
    AppendHex(Out, Count, 2);
    AppendHex(Out, Offset, 4);
    AppendHex(Out, Type, 2);
    for (uint32_t I = 0; I < Count; ++I) {
        AppendHex(Out, Data[I], 2);
        Sum += Data[I];
    }
    AppendHex(Out, (0x100 - (Sum & 0xFF)) & 0xFF, 2);
    Out += "\r\n";
}

void AppendAddressRecord(std::string& Out, uint32_t Type, uint32_t Value) {
    const uint8_t Bytes[2] = {static_cast<uint8_t>(Value >> 8), static_cast<uint8_t>(Value)};
    AppendRecord(Out, Type, 0, Bytes, 2);
}

// Appends the records that make the bases add up to Block × 10000h. Low blocks use a segment
// record while no linear base is in force; everything else clears the segment base and goes
// linear, so tools that honour only the latest address record agree with our reader.
void Announce(std::string& Out, Bases& B, uint32_t Block) {
    if (Block <= LAST_SEGMENT_BLOCK && B.Linear == 0) {
        if (B.Segment == Block) return;
        AppendAddressRecord(Out, 2, Block * 0x1000);
        B.Segment = Block;
        return;
    }
    if (B.Segment != 0) {
        AppendAddressRecord(Out, 2, 0);
        B.Segment = 0;
    }
    if (B.Linear == Block) return;
    AppendAddressRecord(Out, 4, Block);
    B.Linear = Block;
}

} // namespace

std::string FormatIntelHex(const MemImage& Mem) {
    std::string Out;
    Out.reserve(static_cast<std::size_t>(Mem.MemStopAdr - Mem.MemStartAdr) / INTEL_RECORD_BYTES * 44 + 64);
    Bases B;
    uint8_t Data[INTEL_RECORD_BYTES];
    for (int64_t Adr = Mem.MemStartAdr; Adr <= Mem.MemStopAdr;) {
        // Records never cross a 64 KiB block, so every byte's address is the block base plus
        // its 16-bit offset for any reader.
        const auto Address = static_cast<uint32_t>(Adr);
        const int64_t End = std::min(
            {Adr + INTEL_RECORD_BYTES, Mem.MemStopAdr + int64_t{1}, Adr + (BLOCK - (Address & 0xFFFF))});
        const auto Count = static_cast<uint32_t>(End - Adr);
        for (uint32_t I = 0; I < Count; ++I)
            Data[I] = static_cast<uint8_t>(Mem.ByteAt(static_cast<int32_t>(Adr + I)));
        const uint32_t Block = Address >> 16;
        Announce(Out, B, Block);
        AppendRecord(Out, 0, Address & 0xFFFF, Data, Count);
        // A record that fills its block is followed at once by the segment record of the next
        // low block, so images from 0 keep their classic layout, trailing record included.
        if (((Address + Count) & 0xFFFF) == 0 && Block + 1 <= LAST_SEGMENT_BLOCK && B.Linear == 0)
            Announce(Out, B, Block + 1);
        Adr = End;
    }
    Out += ":00000001FF\r\n";
    return Out;
}

std::string SaveIntelHex(const MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    if (Mem.MemStartAdr > Mem.MemStopAdr) return "No data in memory buffer";
    return PutObjectFile(AktFileName, FormatIntelHex(Mem), "Disk not ready",
                         Msg(Language, "Disk write error or disk full", "Schreibfehler oder Diskette voll"));
}

} // namespace vortan
