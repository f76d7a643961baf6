#include "formats/FileText.h"
#include "formats/IntelHex.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vortan {
namespace {

constexpr int64_t INTEL_RECORD_BYTES = 16;
constexpr int64_t BLOCK = 0x10000;
// Blocks 1..15 are reached by segment records (segment k × 1000h); higher ones by linear records.
constexpr uint32_t LAST_SEGMENT_BLOCK = 15;
// The file goes out in pieces of this size; the longest record is far shorter than the margin.
constexpr std::size_t CHUNK_BYTES = std::size_t{1} << 18;
constexpr std::size_t RECORD_MARGIN = 64;

// Both digits of every byte, so a record is built with one copy per byte.
constexpr std::array<std::array<char, 2>, 256> BYTE_DIGITS = [] {
    std::array<std::array<char, 2>, 256> T{};
    for (std::size_t B = 0; B < 256; ++B)
        T[B] = {HEX_DIGITS[B >> 4], HEX_DIGITS[B & 0xF]};
    return T;
}();

// Collects records and hands them on a chunk at a time.
class RecordSink {
  public:
    explicit RecordSink(const PutChunk& Put) : Put(Put), Buf(CHUNK_BYTES + RECORD_MARGIN) {}

    void Record(uint32_t Type, uint32_t Offset, const uint8_t* Data, uint32_t Count) {
        if (!Ok) return;
        char* P = Buf.data() + Used;
        uint32_t Sum = Count + (Offset >> 8) + (Offset & 0xFF) + Type;
        *P++ = ':';
        P = Byte(P, Count);
        P = Byte(P, Offset >> 8);
        P = Byte(P, Offset & 0xFF);
        P = Byte(P, Type);
        for (uint32_t I = 0; I < Count; ++I) {
            P = Byte(P, Data[I]);
            Sum += Data[I];
        }
        P = Byte(P, (0x100 - (Sum & 0xFF)) & 0xFF);
        *P++ = '\r';
        *P++ = '\n';
        Used = static_cast<std::size_t>(P - Buf.data());
        if (Used >= CHUNK_BYTES) Flush();
    }

    void Text(std::string_view T) {
        if (!Ok) return;
        std::copy(T.begin(), T.end(), Buf.data() + Used);
        Used += T.size();
        if (Used >= CHUNK_BYTES) Flush();
    }

    // False when a piece could not be put.
    bool Finish() {
        if (Ok && Used > 0) Flush();
        return Ok;
    }

  private:
    static char* Byte(char* P, uint32_t B) {
        const auto& D = BYTE_DIGITS[B & 0xFF];
        P[0] = D[0];
        P[1] = D[1];
        return P + 2;
    }

    void Flush() {
        Ok = Put(std::string_view(Buf.data(), Used));
        Used = 0;
    }

    const PutChunk& Put;
    std::vector<char> Buf;
    std::size_t Used = 0;
    bool Ok = true;
};

// Address records already written; the reader adds the segment and linear bases together.
struct Bases {
    uint32_t Segment = 0; // block reached through the segment base
    uint32_t Linear = 0;  // value of the last linear record
};

void AddressRecord(RecordSink& Out, uint32_t Type, uint32_t Value) {
    const uint8_t Bytes[2] = {static_cast<uint8_t>(Value >> 8), static_cast<uint8_t>(Value)};
    Out.Record(Type, 0, Bytes, 2);
}

// Writes the records that make the bases add up to Block × 10000h. Low blocks use a segment
// record while no linear base is in force; everything else clears the segment base and goes
// linear, so tools that honour only the latest address record agree with our reader.
void Announce(RecordSink& Out, Bases& B, uint32_t Block) {
    if (Block <= LAST_SEGMENT_BLOCK && B.Linear == 0) {
        if (B.Segment == Block) return;
        AddressRecord(Out, 2, Block * 0x1000);
        B.Segment = Block;
        return;
    }
    if (B.Segment != 0) {
        AddressRecord(Out, 2, 0);
        B.Segment = 0;
    }
    if (B.Linear == Block) return;
    AddressRecord(Out, 4, Block);
    B.Linear = Block;
}

// Hands the file for an image that holds data to Put, in pieces; false when a Put failed.
bool ProduceIntelHex(const MemImage& Mem, const PutChunk& Put) {
    RecordSink Out(Put);
    Bases B;
    for (int64_t Adr = Mem.MemStartAdr; Adr <= Mem.MemStopAdr;) {
        // Records never cross a 64 KiB block, so every byte's address is the block base plus
        // its 16-bit offset for any reader.
        const auto Address = static_cast<uint32_t>(Adr);
        const int64_t End = std::min(
            {Adr + INTEL_RECORD_BYTES, Mem.MemStopAdr + int64_t{1}, Adr + (BLOCK - (Address & 0xFFFF))});
        const auto Count = static_cast<uint32_t>(End - Adr);
        const uint32_t Block = Address >> 16;
        Announce(Out, B, Block);
        // Start and stop lie within the image, so the bytes are read in place.
        Out.Record(0, Address & 0xFFFF, Mem.Data() + Adr, Count);
        // A record that fills its block is followed at once by the segment record of the next
        // low block, so images from 0 keep their classic layout, trailing record included.
        if (((Address + Count) & 0xFFFF) == 0 && Block + 1 <= LAST_SEGMENT_BLOCK && B.Linear == 0)
            Announce(Out, B, Block + 1);
        Adr = End;
    }
    Out.Text(":00000001FF\r\n");
    return Out.Finish();
}

} // namespace

std::string FormatIntelHex(const MemImage& Mem) {
    std::string Out;
    ProduceIntelHex(Mem, [&Out](std::string_view Chunk) {
        Out.append(Chunk);
        return true;
    });
    return Out;
}

std::string SaveIntelHex(const MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    if (Mem.MemStartAdr > Mem.MemStopAdr) return "No data in memory buffer";
    return PutObjectFile(
        AktFileName, [&Mem](const PutChunk& Put) { return ProduceIntelHex(Mem, Put); }, "Disk not ready",
        Msg(Language, "Disk write error or disk full", "Schreibfehler oder Diskette voll"));
}

} // namespace vortan
