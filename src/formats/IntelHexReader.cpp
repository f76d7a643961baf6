#include "formats/FileText.h"
#include "formats/IntelHex.h"
#include "formats/ReaderFrame.h"
#include "formats/ScrambleKey.h"

#include <array>
#include <vector>

namespace vortan {
namespace {

// One byte in a record of its own: ":01", offset, type, byte, checksum, CR LF.
constexpr std::size_t INTEL_ONE_BYTE_LINE = 15;

enum class Fault {
    None,
    Count,
    Address,
    Type,
    Data,
    Segment,
    Linear,
    ChecksumField,
    Checksum,
    Scramble,
    OutOfImage,
    JunkBeforeMark
};

std::string FaultWords(Fault F, int32_t Language) {
    switch (F) {
    case Fault::Count:
        return Msg(Language,
                   "Counter-Byte wrong in Line : ", "Intel-hex-file Zähler-Byte nicht korrekt in Zeile : ");
    case Fault::Address:
        return Msg(Language,
                   "Adress word wrong in Line : ", "Intel-hex-file Address-Wort nicht korrekt in Zeile : ");
    case Fault::Type:
        return Msg(Language, "Unkown code number (only 00,01,02 and 03 allowed) in Line : ",
                   "Unbekannte Kode-Nummer (nur 00,01,02 und 03 sind erlaubt) in Zeile : ");
    case Fault::Data:
        return Msg(Language,
                   "Error in data byte   -->  Line : ", "Intel-hex-file Fehler in Daten-Byte in Zeile : ");
    case Fault::Segment:
        return Msg(Language, "Error in segment record   -->  Line : ",
                   "Intel-hex-file Segment-Record ist nicht korrekt in Zeile : ");
    case Fault::Linear:
        return Msg(Language, "Linear adress record wrong  -->  Line : ",
                   "Intel-hex-file Linear Adressen-Record ist nicht korrekt in Zeile : ");
    case Fault::ChecksumField:
        return Msg(Language, "Convert error in checksum  -->  Line : ",
                   "Konvertierungsfehler : Fehler in Prüfsumme in Zeile : ");
    case Fault::Checksum:
        return Msg(Language, "Error in checksum  -->  Line : ", "Fehler bei Prüfsummenbildung in Zeile : ");
    case Fault::Scramble:
        return Msg(Language, "Scrambled line cannot be decoded in Line : ",
                   "Verschlüsselte Zeile nicht lesbar in Zeile : ");
    case Fault::OutOfImage:
    case Fault::JunkBeforeMark:
    case Fault::None:
        break;
    }
    return {};
}

// The message that ends the read at line LineNr.
std::string FaultText(Fault F, int32_t Language, int64_t LineNr) {
    if (F == Fault::OutOfImage) return OutOfImageText(Language, "Intel-hex-file", LineNr);
    if (F == Fault::JunkBeforeMark) return JunkBeforeMarkText(Language, "Intel-hex-file", ':', LineNr);
    return FaultWords(F, Language) + std::to_string(LineNr);
}

// Per-file state carried from line to line.
struct ReaderState {
    uint32_t SegmentBase = 0;
    uint32_t LinearBase = 0;
    bool Scrambled = false;
    KeyTable Key{};
    std::size_t KeyIndex = 0;
};

// Undoes the scrambling in place; false when a character lies below its key entry.
bool Descramble(char* Line, std::size_t Size, ReaderState& S) {
    if (Size <= 3) return true;
    for (std::size_t I = 0; I < Size; ++I) {
        const int32_t Code = static_cast<unsigned char>(Line[I]);
        const int32_t Entry = S.Key[S.KeyIndex];
        S.KeyIndex = (S.KeyIndex + 1) % KEY_TABLE_SIZE;
        if (Code < Entry) return false;
        Line[I] = static_cast<char>(Code - Entry);
    }
    return true;
}

Fault EvalRecord(MemImage& Mem, std::string_view Line, ReaderState& S) {
    if (Line.empty() || Line[0] != ':')
        return MarkBehindJunk(Line, ':') ? Fault::JunkBeforeMark : Fault::None;
    const auto Count = HexField(Line, 2, 2);
    if (!Count) return Fault::Count;
    if (*Count == 0) return Fault::None;
    const auto Offset = HexField(Line, 4, 4);
    if (!Offset) return Fault::Address;
    uint32_t Sum = (*Offset >> 8) + (*Offset & 0xFF) + *Count;
    const auto Type = HexField(Line, 8, 2);
    if (!Type || *Type > 5) return Fault::Type;
    Sum = (Sum + *Type) & 0xFF;
    uint32_t ChecksumCount = *Count;
    switch (*Type) {
    case 0: {
        // A record may run on past offset FFFFh, but not past the image. Bytes before a bad
        // digit are still stored, as byte-wise writing would have stored them.
        const uint64_t Address = uint64_t{*Offset} + S.SegmentBase + S.LinearBase;
        if (!InImage(Address, *Count)) return Fault::OutOfImage;
        uint8_t Bytes[255];
        uint32_t N = 0;
        for (; N < *Count; ++N) {
            const auto Byte = HexField(Line, 10 + 2 * N, 2);
            if (!Byte) break;
            Bytes[N] = static_cast<uint8_t>(*Byte);
            Sum += *Byte;
        }
        WriteBytes(Mem, static_cast<uint32_t>(Address), Bytes, N);
        if (N < *Count) return Fault::Data;
        Sum &= 0xFF;
        break;
    }
    case 2:
    case 4: {
        const auto Value = HexField(Line, 10, 4);
        if (!Value) return *Type == 2 ? Fault::Segment : Fault::Linear;
        Sum += (*Value >> 8) + (*Value & 0xFF);
        if (*Type == 2)
            S.SegmentBase = (*Value * 16) % 0x100000;
        else
            S.LinearBase = *Value << 16;
        ChecksumCount = 2;
        break;
    }
    case 3:
    case 5:
        return Fault::None; // start addresses: no effect, no checksum test
    default:
        break; // end record with data: only the checksum is tested
    }
    // Both checksum digits must be there, and nothing but blanks may follow them: a digit put
    // into the data moves the checksum, which may fit at its new place by chance.
    const std::size_t ChecksumPos = 10 + 2 * ChecksumCount;
    const auto Checksum = HexField(Line, ChecksumPos, 2);
    if (!Checksum || Line.size() <= ChecksumPos) return Fault::ChecksumField;
    if (((Sum + *Checksum) & 0xFF) != 0 || !EndsAt(Line, ChecksumPos + 1)) return Fault::Checksum;
    return Fault::None;
}

// A carriage return before the first line feed keeps lines whole; otherwise every character at
// or below 20h is dropped from them. Either way CR, LF and CR LF all end a line.
bool WholeLineMode(std::string_view Text) {
    const std::string_view First = Text.substr(0, Text.find('\n'));
    return First.find('\r') != std::string_view::npos;
}

// Line without its blanks and control characters, into Buf.
void FilterLine(std::string_view Raw, std::string& Buf) {
    Buf.clear();
    for (const char C : Raw) {
        if (static_cast<unsigned char>(C) > 0x20) Buf.push_back(C);
    }
}

} // namespace

std::string LoadIntelHex(MemImage& Mem, const std::string& AktFileName, int32_t Language) {
    std::vector<char> Text;
    constexpr std::size_t MAX_BYTES = FullImageText(INTEL_ONE_BYTE_LINE);
    switch (ReadWholeFile(AktFileName, Text, MAX_BYTES)) {
    case ReadStatus::OpenFailed:
        return "File : " + AktFileName + " not found";
    case ReadStatus::ReadFailed:
        Mem.ClearMem();
        return Msg(Language, "File read error in Line : ", "Lesefehler in Zeile : ") + "1";
    case ReadStatus::TooLarge:
        Mem.ClearMem();
        return FileTooLargeText(Language, MAX_BYTES);
    case ReadStatus::Ok:
        break;
    }
    return ParseIntelHex(Mem, {Text.data(), Text.size()}, Language);
}

std::string ParseIntelHex(MemImage& Mem, std::string_view Text, int32_t Language) {
    Mem.ClearMem();
    if (std::string Foreign = ForeignContentText(Text, true, Language); !Foreign.empty()) return Foreign;
    Text = SkipBom(Text);
    const bool WholeLines = WholeLineMode(Text);
    LineReader Lines(Text);
    ReaderState S;
    std::string Buf;
    for (int64_t LineNr = 1;; ++LineNr) {
        const auto Next = Lines.Next();
        if (!Next) break;
        std::string_view Line = *Next;
        if (!WholeLines) {
            FilterLine(Line, Buf);
            Line = Buf;
        }
        if (LineNr == 1 && Line == SCRAMBLE_MARKER) {
            S.Scrambled = true;
            S.Key = BuildKeyTable();
            S.KeyIndex = KEY_START_INDEX;
            continue;
        }
        Fault F = Fault::None;
        if (S.Scrambled) {
            if (WholeLines) Buf.assign(Line);
            if (!Descramble(Buf.data(), Buf.size(), S)) F = Fault::Scramble;
            Line = Buf;
        }
        if (F == Fault::None) F = EvalRecord(Mem, Line, S);
        if (F != Fault::None) {
            Mem.ClearMem();
            return FaultText(F, Language, LineNr);
        }
    }
    return {};
}

} // namespace vortan
