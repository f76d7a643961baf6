#include "formats/Motorola.h"

#include "formats/ReaderFrame.h"

#include <algorithm>

namespace vortan {
namespace {

constexpr int64_t S_RECORD_BYTES = 32;
// An S3 record of one byte: "S306", eight address digits, the byte, the checksum, CR LF.
constexpr std::size_t S_ONE_BYTE_LINE = 18;

uint32_t ByteSum(uint32_t V) {
    return (V & 0xFF) + ((V >> 8) & 0xFF) + ((V >> 16) & 0xFF) + (V >> 24);
}

// Empty when the line is good or not a data record, else the message.
// Empty unless the line is a record the reader would not see: one behind blanks, control
// characters or a byte-order mark, or one whose mark is a small "s".
std::string HiddenRecord(std::string_view Line, int64_t LineNr, int32_t Language) {
    constexpr std::string_view TYPES = "0123456789";
    if (MarkBehindJunk(Line, 'S', TYPES) || MarkBehindJunk(Line, 's', TYPES))
        return JunkBeforeMarkText(Language, "Motorola-hex-file", 'S', LineNr);
    if (Line.size() >= 2 && Line[0] == 's' && Line[1] >= '0' && Line[1] <= '9')
        return Msg(Language, "Motorola-hex-file record mark 's' in lower case",
                   "Motorola-hex-file Record-Zeichen 's' klein geschrieben") +
               InLineText(Language, LineNr);
    return {};
}

std::string EvalRecord(MemImage& Mem, std::string_view Line, int64_t LineNr, int32_t Language) {
    if (Line.empty() || Line[0] != 'S') return HiddenRecord(Line, LineNr, Language);
    if (Line.size() < 2 || Line[1] < '1' || Line[1] > '3') return {};
    const uint32_t A = static_cast<uint32_t>(Line[1] - '0') + 1;
    const auto Count = HexField(Line, 3, 2);
    if (!Count) return Msg(Language, "Motorola count byte not correct", "Motorola Zählerbyte nicht korrekt");
    if (*Count <= A + 1) return {};
    const auto Address = HexField(Line, 5, 2 * A);
    if (!Address)
        return Msg(Language, "Motorola-hex-file address word not correct",
                   "Motorola-hex-file Adress-Wort nicht korrekt");
    const uint32_t DataBytes = *Count - A - 1;
    if (!InImage(*Address, DataBytes)) return OutOfImageText(Language, "Motorola-hex-file", LineNr);
    uint32_t Sum = ByteSum(*Address) + *Count;
    uint8_t Bytes[255];
    uint32_t N = 0;
    for (; N < DataBytes; ++N) {
        const auto Byte = HexField(Line, 5 + 2 * A + 2 * N, 2);
        if (!Byte) break;
        Bytes[N] = static_cast<uint8_t>(*Byte);
        Sum += *Byte;
    }
    WriteBytes(Mem, *Address, Bytes, N);
    if (N < DataBytes)
        return Msg(Language, "Motorola-hex-file data byte not correct",
                   "Motorola-hex-file Daten-Byte nicht korrekt");
    Sum &= 0xFF;
    // The record ends with both checksum digits; only blanks may follow.
    const std::size_t ChecksumPos = 3 + 2 * std::size_t{*Count};
    const auto Checksum = HexField(Line, ChecksumPos, 2);
    if (!Checksum || !EndsAt(Line, ChecksumPos + 1) || ((Sum + *Checksum) & 0xFF) != 0xFF)
        return Msg(Language, "Motorola-hex-file check sum not correct",
                   "Motorola-hex-file Fehler in Prüfsumme ");
    return {};
}

} // namespace

std::string LoadMotorola(MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    return LoadTextFile(Mem, AktFileName, Language, &ParseMotorola, FullImageText(S_ONE_BYTE_LINE));
}

std::string ParseMotorola(MemImage& Mem, std::string_view Text, int32_t Language) {
    return ParseEachLine(Mem, Text, Language, [&](std::string_view Line, int64_t LineNr) {
        return EvalRecord(Mem, Line, LineNr, Language);
    });
}

std::string FormatMotorola(const MemImage& Mem, int32_t SX) {
    std::string Out;
    Out.reserve(static_cast<std::size_t>(Mem.MemStopAdr - Mem.MemStartAdr) / S_RECORD_BYTES * 84 + 128);
    // An empty S0 record with its 16-bit address field; GNU objcopy refuses the shorter
    // "S001FE" that lacks it.
    Out += "S0030000FC\r\n";
    const auto AddressBytes = static_cast<uint32_t>(SX + 1);
    for (int64_t Adr = Mem.MemStartAdr; Adr <= Mem.MemStopAdr; Adr += S_RECORD_BYTES) {
        const auto Count = static_cast<uint32_t>(std::min(S_RECORD_BYTES, Mem.MemStopAdr - Adr + 1));
        // S1 carries 16 address bits, S2 24, S3 32 (the image ends at FFFFFFh).
        const auto Address = static_cast<uint32_t>(Adr);
        const uint32_t RecordCount = AddressBytes + Count + 1;
        uint32_t Sum = RecordCount + ByteSum(Address);
        Out.push_back('S');
        Out.push_back(static_cast<char>('0' + SX));
        AppendHex(Out, RecordCount, 2);
        AppendHex(Out, Address, static_cast<int>(2 * AddressBytes));
        for (uint32_t I = 0; I < Count; ++I) {
            const auto Byte = static_cast<uint32_t>(Mem.ByteAt(static_cast<int32_t>(Adr + I)));
            AppendHex(Out, Byte, 2);
            Sum += Byte;
        }
        AppendHex(Out, 0xFF - (Sum & 0xFF), 2);
        Out += "\r\n";
    }
    Out += "S9030000FC\r\n";
    return Out;
}

std::string SaveMotorola(const MemImage& Mem, const std::string& AktFileName, int32_t SX, int32_t Language) {
    if (Mem.MemStartAdr > Mem.MemStopAdr)
        return Msg(Language, "No data in memory buffer", "Keine Daten im Speicher vorhanden");
    if (SX == 1 && Mem.MemStopAdr > 0xFFFF)
        return Msg(Language, "Stop address to high (max \"FFFF\" allowed)",
                   "Stopadresse ist zu hoch (max \"FFFF\" erlaubt)");
    return PutObjectFile(AktFileName, FormatMotorola(Mem, SX), "Disk not ready",
                         Msg(Language, "Disk write error or disk full", "Schreibfehler oder Diskette voll"));
}

} // namespace vortan
