#include "viewer/ShRom.h"

#include <vector>

namespace vortan {
namespace {

constexpr int32_t FLASH_DUMP_LINES = 1024;

constexpr const char* NO_DATA = "Keine Daten erhalten";
constexpr const char* NOT_CONFIRMED = "Adresse im AVR nicht bestätigt";
constexpr const char* NO_TARGET = "Keine Verbindung um AVR-Prozessor";

BoxDump Headed(DumpSource Src) {
    BoxDump D;
    D.Text.Lines = DumpHeading(Src);
    return D;
}

// Whether a byte arrived; a missing one ends the dump with the lines written so far.
bool Arrived(BoxDump& D, int32_t B) {
    if (B >= 0) return true;
    D.Error = NO_DATA;
    return false;
}

} // namespace

BoxDump ShowRom(LinkSession& Link, int32_t Adr) {
    BoxDump D = Headed(DumpSource::CpuFlash);
    // A target that did not answer shows what the reads give, and the dump says so.
    const bool Listening = Link.Prog.InitProgMode();
    const int32_t First = Adr;
    std::vector<uint8_t> Run;
    Run.reserve(256);
    for (int Line = 0; Line < 16; ++Line) {
        int32_t B[16];
        const int32_t Start = Adr;
        for (int I = 0; I < 16; ++I) {
            if (!Arrived(D, B[I] = Link.Prog.ReadAvrByte(Adr++))) return D;
            Run.push_back(static_cast<uint8_t>(B[I]));
        }
        D.Text.Lines.push_back(DumpLine(DumpPrefix(DumpSource::CpuFlash, Start), B));
    }
    if (!Listening) {
        D.Error = NO_TARGET;
    } else if (!Link.Prog.AvrRunConfirmed(First, Run)) {
        // Lines from another place than asked would show wrong bytes under the right addresses.
        D = Headed(DumpSource::CpuFlash);
        D.Error = NOT_CONFIRMED;
    }
    return D;
}

BoxDump ShowRam(LinkSession& Link, int32_t& Adr) {
    BoxDump D = Headed(DumpSource::BoxRam);
    Link.Prog.SetRamAdr(Adr);
    for (int Line = 0; Line < 16; ++Line) {
        int32_t B[16];
        const int32_t Start = Adr;
        for (int I = 0; I < 16; ++I, ++Adr)
            if (!Arrived(D, B[I] = Link.Prog.ReadVortanRam())) return D; // the box steps its address itself
        D.Text.Lines.push_back(DumpLine(DumpPrefix(DumpSource::BoxRam, Start), B));
    }
    return D;
}

BoxDump ShowFlash(LinkSession& Link, int32_t Sct) {
    if (!Link.Prog.ResetFlashProg()) {
        BoxDump D;
        D.Error = "Keine Verbindung zum VORTAN";
        D.Replaced = false;
        return D;
    }
    BoxDump D = Headed(DumpSource::BoxFlash);
    Link.Prog.SendFlashSect(Sct);
    TDatAry G{};
    for (int32_t Line = 0; Line < FLASH_DUMP_LINES; ++Line) {
        int32_t B[16];
        for (int I = 0; I < 16; ++I) {
            // A group whose checksum fails lost or changed a byte on the way: what follows would
            // be shifted, so the dump stops there as at a missing byte.
            if (I % 8 == 0 && !Link.Prog.ReadByteFromFlash(G)) G[0] = -1;
            B[I] = G[static_cast<std::size_t>(I % 8)];
            if (!Arrived(D, B[I])) return D;
        }
        D.Text.Lines.push_back(DumpLine(DumpPrefix(DumpSource::BoxFlash, Line * 16, Sct), B));
    }
    return D;
}

} // namespace vortan
