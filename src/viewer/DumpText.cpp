#include "viewer/DumpText.h"

#include "image/MemRout.h"
#include "port/ComRt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vortan {
namespace {

std::string HexDigits(int32_t V, int Width) {
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "%0*X", Width, static_cast<uint32_t>(V));
    return Buf;
}

} // namespace

std::vector<std::string> DumpHeading(DumpSource Src) {
    const char* Head = Src == DumpSource::CpuFlash   ? "  Adresse   AVR-Daten"
                       : Src == DumpSource::BoxRam   ? "  Adresse   VORTAN-RAM Daten"
                       : Src == DumpSource::BoxFlash ? "  Adresse   VORTAN-Flash Daten"
                                                     : "  Adresse   Intel-HEX Daten der Datei";
    return {"  ", Head, "  "};
}

std::string DumpPrefix(DumpSource Src, int32_t Adr, int32_t Sector) {
    switch (Src) {
    case DumpSource::BoxRam:
        return "  " + HexDigits(Adr, 4) + "      ";
    case DumpSource::BoxFlash:
        return " S" + std::to_string(Sector) + "/" + HexDigits(Adr, 4) + "   ";
    default:
        return "  " + HexDigits(Adr, 6) + "      ";
    }
}

std::string DumpLine(const std::string& Prefix, const int32_t* Bytes) {
    std::string L = Prefix;
    L.reserve(Prefix.size() + 16 * 3 + 3 + 16);
    for (int I = 0; I < 16; ++I)
        L += Hex2(Bytes[I]) + " ";
    L += "   ";
    for (int I = 0; I < 16; ++I)
        L += Bytes[I] >= 0x20 && Bytes[I] <= 0x7E ? static_cast<char>(Bytes[I]) : '.';
    return L;
}

FileDump::FileDump(const MemImage& Mem, int32_t Adr) : Adr(Adr) {
    const int64_t Span = static_cast<int64_t>(Mem.MemStopAdr) - Adr;
    DataLines = Span < 0 ? 1 : Span / 16 + 1;
    Bytes.assign(static_cast<std::size_t>(DataLines * 16), 0);
    // Addresses outside the image read 0, as ReadByte gives them.
    const int64_t First = std::max<int64_t>(Adr, 0);
    const int64_t Last = std::min<int64_t>(static_cast<int64_t>(Adr) + DataLines * 16 - 1, MAXRAMMEM);
    if (Last >= First)
        std::memcpy(Bytes.data() + (First - Adr), Mem.Data() + First,
                    static_cast<std::size_t>(Last - First + 1));
}

std::string FileDump::Line(int64_t N) const {
    if (N < DUMP_HEAD_LINES) return DumpHeading(DumpSource::File)[static_cast<std::size_t>(N)];
    const int64_t Row = N - DUMP_HEAD_LINES;
    int32_t B[16];
    for (int I = 0; I < 16; ++I)
        B[I] = Bytes[static_cast<std::size_t>(Row * 16 + I)];
    return DumpLine(DumpPrefix(DumpSource::File, static_cast<int32_t>(Adr + Row * 16)), B);
}

} // namespace vortan
