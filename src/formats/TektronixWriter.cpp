#include "formats/FileText.h"
#include "formats/Tektronix.h"

#include <algorithm>

namespace vortan {
namespace {

constexpr int64_t TEK_RECORD_BYTES = 32;

using AppendFn = void (*)(std::string& Out, uint32_t Address, const uint8_t* Data, uint32_t Count);

void AppendStandard(std::string& Out, uint32_t Address, const uint8_t* Data, uint32_t Count) {
    Out.push_back('/');
    AppendHex(Out, Address, 4);
    AppendHex(Out, Count, 2);
    AppendHex(Out, (NibbleSum(Address, 4) + NibbleSum(Count, 2)) & 0xFF, 2);
    uint32_t Sum = 0;
    for (uint32_t I = 0; I < Count; ++I) {
        AppendHex(Out, Data[I], 2);
        Sum += NibbleSum(Data[I], 2);
    }
    AppendHex(Out, Sum & 0xFF, 2);
}

void AppendExtended(std::string& Out, uint32_t Address, const uint8_t* Data, uint32_t Count) {
    const uint32_t Length = 2 * Count + 14;
    // Block type 6 and address length 8 enter the checksum like the other digits.
    uint32_t Sum = NibbleSum(Address, 6) + NibbleSum(Length, 2) + 6 + 8;
    for (uint32_t I = 0; I < Count; ++I)
        Sum += NibbleSum(Data[I], 2);
    Out.push_back('%');
    AppendHex(Out, Length, 2);
    Out.push_back('6');
    AppendHex(Out, Sum & 0xFF, 2);
    Out += "800";
    AppendHex(Out, Address, 6);
    for (uint32_t I = 0; I < Count; ++I)
        AppendHex(Out, Data[I], 2);
}

std::string FormatRecords(const MemImage& Mem, AppendFn Append, const char* Closing) {
    std::string Out;
    Out.reserve(static_cast<std::size_t>(Mem.MemStopAdr - Mem.MemStartAdr) / TEK_RECORD_BYTES * 90 + 128);
    uint8_t Data[TEK_RECORD_BYTES];
    for (int64_t Adr = Mem.MemStartAdr; Adr <= Mem.MemStopAdr; Adr += TEK_RECORD_BYTES) {
        const auto Count = static_cast<uint32_t>(std::min(TEK_RECORD_BYTES, Mem.MemStopAdr - Adr + 1));
        for (uint32_t I = 0; I < Count; ++I)
            Data[I] = static_cast<uint8_t>(Mem.ByteAt(static_cast<int32_t>(Adr + I)));
        Append(Out, static_cast<uint32_t>(Adr), Data, Count);
        Out += "\r\n";
    }
    if (Closing) {
        Out += Closing;
        Out += "\r\n";
    }
    return Out;
}

// The frame of both writers; CreateError differs by a leading space between the two formats.
std::string SaveRecords(const MemImage& Mem, const std::string& AktFileName, int32_t Language,
                        std::string (*Format)(const MemImage&), const char* CreateError) {
    if (Mem.MemStartAdr > Mem.MemStopAdr)
        return Msg(Language, "No data in memory buffer", "Keine Daten im Speicher vorhanden");
    if (Mem.MemStopAdr > TEKTRONIX_LAST_ADDRESS)
        return Msg(Language, "Stop address to high (max \"FFFF\" allowed)",
                   "Stopadresse ist zu hoch (max \"FFFF\" erlaubt)");
    return PutObjectFile(AktFileName, Format(Mem), CreateError,
                         Msg(Language, "Disk write error or disk full", "Schreibfehler oder Diskette voll"));
}

} // namespace

std::string FormatTektronics(const MemImage& Mem) {
    return FormatRecords(Mem, &AppendStandard, "/00000000");
}

std::string FormatTektronicsExt(const MemImage& Mem) {
    return FormatRecords(Mem, &AppendExtended, nullptr);
}

std::string SaveTektronics(const MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    return SaveRecords(Mem, AktFileName, Language, &FormatTektronics, " Disk not ready");
}

std::string SaveExtTektronics(const MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    return SaveRecords(Mem, AktFileName, Language, &FormatTektronicsExt, "Disk not ready");
}

} // namespace vortan
