#include "formats/ReaderFrame.h"
#include "formats/Tektronix.h"

namespace vortan {
namespace {

// One byte in a record of its own: "/", address, count, header checksum, byte, checksum, CR LF.
constexpr std::size_t STANDARD_ONE_BYTE_LINE = 15;
// "%", length, type, checksum, address length, 15 address digits, the byte, CR LF.
constexpr std::size_t EXTENDED_ONE_BYTE_LINE = 26;

std::string CountText(int32_t Language) {
    return Msg(Language, "Tektronics-hex-file count byte not correct",
               "Tektronics-hex-file Zähler-Byte nicht korrekt");
}
std::string AddressText(int32_t Language) {
    return Msg(Language, "Tektronics-hex-file address word not correct",
               "Tektronics-hex-file Adress-Wort nicht korrekt");
}
std::string DataText(int32_t Language) {
    return Msg(Language, "Tektronics-hex-file data byte not correct",
               "Tektronics-hex-file Fehler in Daten-Byte");
}

// Empty unless the line holds a record with the mark Mark behind blanks, control characters or
// a byte-order mark, which the reader would not see.
std::string HiddenRecord(std::string_view Line, char Mark, int64_t LineNr, int32_t Language) {
    if (!MarkBehindJunk(Line, Mark)) return {};
    return JunkBeforeMarkText(Language, "Tektronics-hex-file", Mark, LineNr);
}

std::string EvalStandard(MemImage& Mem, std::string_view Line, int64_t LineNr, int32_t Language) {
    if (Line.empty() || Line[0] != '/') return HiddenRecord(Line, '/', LineNr, Language);
    const auto Count = HexField(Line, 6, 2);
    if (!Count) return CountText(Language);
    if (*Count == 0) return {};
    // Four address digits and at most 255 bytes always lie in the image.
    const auto Address = HexField(Line, 2, 4);
    if (!Address) return AddressText(Language);
    const auto HeaderSum = HexField(Line, 8, 2);
    if (!HeaderSum || *HeaderSum != ((NibbleSum(*Address, 4) + NibbleSum(*Count, 2)) & 0xFF))
        return Msg(Language, "Tektronics-hex-file address check sum not correct",
                   "Tektronics-hex-file Adressen-Prüfsumme nicht korrekt");
    uint32_t Sum = 0;
    uint8_t Bytes[255];
    uint32_t N = 0;
    for (; N < *Count; ++N) {
        const auto Byte = HexField(Line, 10 + 2 * N, 2);
        if (!Byte) break;
        Bytes[N] = static_cast<uint8_t>(*Byte);
        Sum += NibbleSum(*Byte, 2);
    }
    WriteBytes(Mem, *Address, Bytes, N);
    if (N < *Count) return DataText(Language);
    // The record ends with both checksum digits; only blanks may follow.
    const std::size_t DataSumPos = 10 + 2 * std::size_t{*Count};
    const auto DataSum = HexField(Line, DataSumPos, 2);
    if (!DataSum || !EndsAt(Line, DataSumPos + 1) || *DataSum != (Sum & 0xFF))
        return Msg(Language, "Tektronics-hex-file check sum not correct",
                   "Tektronics-hex-file Prüfsumme nicht korrekt");
    return {};
}

// Sum of the digit values from position 2 to the end, leaving out the checksum at 5-6;
// false when the line's last character is not a hexadecimal digit.
bool BlockSum(std::string_view Line, uint32_t& Sum) {
    if (HexDigitValue(Line.back()) < 0) return false;
    Sum = 0;
    for (std::size_t I = 1; I < Line.size(); ++I) {
        if (I == 4 || I == 5) continue;
        const int D = HexDigitValue(Line[I]);
        if (D > 0) Sum += static_cast<uint32_t>(D);
    }
    Sum &= 0xFF;
    return true;
}

// The address of N digits from position 8, read from the digits present when the line ends
// within it; 15 digits fit in 64 bits.
std::optional<uint64_t> BlockAddress(std::string_view Line, uint32_t N) {
    if (Line.size() < 8) return std::nullopt;
    const std::size_t End = std::min<std::size_t>(Line.size(), 7 + N);
    uint64_t V = 0;
    for (std::size_t I = 7; I < End; ++I) {
        const int D = HexDigitValue(Line[I]);
        if (D < 0) return std::nullopt;
        V = (V << 4) | static_cast<uint64_t>(D);
    }
    return V;
}

std::string EvalExtended(MemImage& Mem, std::string_view Line, int64_t LineNr, int32_t Language) {
    if (Line.empty() || Line[0] != '%') return HiddenRecord(Line, '%', LineNr, Language);
    if (Line.size() < 4 || Line[3] != '6') return {};
    Line = Line.substr(0, Line.find_last_not_of(" \t") + 1);
    const auto Length = HexField(Line, 2, 2);
    if (!Length) return CountText(Language);
    if (*Length == 0) return {};
    const auto AddressDigits = HexField(Line, 7, 1);
    if (!AddressDigits || *AddressDigits == 0) return AddressText(Language);
    const uint32_t N = *AddressDigits;
    const auto Address = BlockAddress(Line, N);
    if (!Address) return AddressText(Language);
    const auto Checksum = HexField(Line, 5, 2);
    uint32_t Sum = 0;
    if (!Checksum || !BlockSum(Line, Sum) || Sum != *Checksum)
        return Msg(Language, "Tektronics-hex-file Check sum not correct",
                   "Tektronics-hex-file Prüfsumme nicht korrekt ");
    const int64_t DataBytes = std::max<int64_t>((static_cast<int64_t>(*Length) - N - 6) / 2, 0);
    if (DataBytes > 0 && !InImage(*Address, static_cast<uint64_t>(DataBytes)))
        return OutOfImageText(Language, "Tektronics-hex-file", LineNr);
    uint8_t Bytes[255];
    int64_t Got = 0;
    for (; Got < DataBytes; ++Got) {
        const auto Byte = HexField(Line, 8 + N + 2 * static_cast<std::size_t>(Got), 2);
        if (!Byte) break;
        Bytes[Got] = static_cast<uint8_t>(*Byte);
    }
    WriteBytes(Mem, static_cast<uint32_t>(*Address), Bytes, static_cast<uint32_t>(Got));
    if (Got < DataBytes) return DataText(Language);
    // The digit-sum checksum does not see a 0 put in or taken out; the block length does.
    if (Line.size() - 1 != *Length) return CountText(Language) + InLineText(Language, LineNr);
    return {};
}

} // namespace

std::string LoadTektronics(MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    return LoadTextFile(Mem, AktFileName, Language, &ParseTektronics, FullImageText(STANDARD_ONE_BYTE_LINE));
}

std::string LoadTektronicsExt(MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    return LoadTextFile(Mem, AktFileName, Language, &ParseTektronicsExt,
                        FullImageText(EXTENDED_ONE_BYTE_LINE));
}

std::string ParseTektronics(MemImage& Mem, std::string_view Text, int32_t Language) {
    return ParseEachLine(Mem, Text, Language, [&](std::string_view Line, int64_t LineNr) {
        return EvalStandard(Mem, Line, LineNr, Language);
    });
}

std::string ParseTektronicsExt(MemImage& Mem, std::string_view Text, int32_t Language) {
    return ParseEachLine(Mem, Text, Language, [&](std::string_view Line, int64_t LineNr) {
        return EvalExtended(Mem, Line, LineNr, Language);
    });
}

} // namespace vortan
