#include "formats/RWFiles.h"

#include "formats/BinFile.h"
#include "formats/FileText.h"
#include "formats/HexDump.h"
#include "formats/IntelHex.h"
#include "formats/Motorola.h"
#include "formats/Tektronix.h"

#include <array>

namespace vortan {
namespace {

// A name must compare greater than "!" byte-wise.
bool NameUsable(const std::string& Name) {
    return std::string_view(Name) > std::string_view("!");
}

const char* const RW_FILE_ERROR = "Error RW-File";

std::string RunReader(MemImage& Mem, const std::string& Name, int32_t FileTyp, int32_t Language) {
    switch (FileTyp) {
    case BinFile:
        return LoadBinFile(Mem, Name, Language);
    case HexFile:
        return LoadHexDump(Mem, Name, Language);
    case IntStHex:
    case IntExHex:
        return LoadIntelHex(Mem, Name, Language);
    case TektHex:
        return LoadTektronics(Mem, Name, Language);
    case TektExHex:
        return LoadTektronicsExt(Mem, Name, Language);
    case MotS1:
    case MotS2:
    case MotS3:
        return LoadMotorola(Mem, Name, Language);
    default:
        Mem.ClearMem();
        return {};
    }
}

std::string RunWriter(const MemImage& Mem, const std::string& Name, int32_t FileTyp, int32_t Language) {
    switch (FileTyp) {
    case BinFile:
        return SaveBinFile(Mem, Name);
    case HexFile:
        return SaveHexDump(Mem, Name, Language);
    case IntStHex:
    case IntExHex:
        return SaveIntelHex(Mem, Name, Language);
    case TektHex:
        return SaveTektronics(Mem, Name, Language);
    case TektExHex:
        return SaveExtTektronics(Mem, Name, Language);
    case MotS1:
        return SaveMotorola(Mem, Name, 1, Language);
    case MotS2:
        return SaveMotorola(Mem, Name, 2, Language);
    case MotS3:
        return SaveMotorola(Mem, Name, 3, Language);
    default:
        return {};
    }
}

} // namespace

std::string LoadFile(MemImage& Mem, const std::string& AktFileName, int32_t FileTyp, int32_t Language) {
    if (!NameUsable(AktFileName)) {
        Mem.ClearMem();
        return RW_FILE_ERROR;
    }
    std::string Result = RunReader(Mem, AktFileName, FileTyp, Language);
    if (Result.empty()) GetDataInfo(Mem);
    return Result;
}

std::string SaveFile(const MemImage& Mem, const std::string& AktFileName, int32_t FileTyp, int32_t Language) {
    if (!NameUsable(AktFileName)) return RW_FILE_ERROR;
    // No writer may cut an address down to the digits its records hold.
    if (Mem.MemStartAdr <= Mem.MemStopAdr && (Mem.MemStartAdr < 0 || Mem.MemStopAdr > MAXRAMMEM))
        return Msg(Language, "Image address outside 000000..FFFFFF: file not written",
                   "Adresse im Speicher außerhalb 000000..FFFFFF: Datei nicht geschrieben");
    return RunWriter(Mem, AktFileName, FileTyp, Language);
}

std::string GetFileTypStr(int32_t FileFormat, int32_t Language) {
    struct Names {
        const char* English;
        const char* German;
    };
    static constexpr std::array<Names, 9> NAMES{{
        {"Bin - file", "Binaer - Datei"},
        {"HEX-Dump - file", "HEX-Dump - Datei"},
        {"Intel standard format", "Intel Standard Format"},
        {"Intel extended format", "Intel Extended Format"},
        {"Tektronix standard format", "Tektronix Standard Format"},
        {"Tektronix extended format", "Tektronix Extended Format"},
        {"Motorola S1 file", "Motorola S1 Datei"},
        {"Motorola S2 file", "Motorola S2 Datei"},
        {"Motorola S3 file", "Motorola S3 Datei"},
    }};
    if (FileFormat < 0 || FileFormat >= static_cast<int32_t>(NAMES.size()))
        return Msg(Language, "Unknown format", "Unbekanntes Format");
    const Names& N = NAMES[static_cast<std::size_t>(FileFormat)];
    return Msg(Language, N.English, N.German);
}

std::string DecHex(int32_t X) {
    std::string Out;
    AppendHex(Out, static_cast<uint32_t>(X), 6);
    return Out;
}

} // namespace vortan
