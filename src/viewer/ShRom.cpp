#include "viewer/ShRom.h"

#include "config/CoTypVar.h"
#include "config/LangText.h"
#include "image/MemRout.h"

#include <algorithm>
#include <vector>

namespace vortan {
namespace {

// What a locked target answers for every byte, as read-back and verify say it.
constexpr const char* LOCKED_TARGET_TEXT = "Alle Bytes 00 --> Prozessor gesperrt ? (Lock-Bits ?!?!)";

constexpr int32_t FLASH_DUMP_LINES = 1024;

constexpr const char* NO_DATA = "Keine Daten erhalten";
constexpr const char* NOT_CONFIRMED = "Adresse im AVR nicht bestätigt";
constexpr const char* NO_TARGET = "Keine Verbindung um AVR-Prozessor";
constexpr const char* NO_BOX = "Keine Verbindung zum VORTAN";
constexpr const char* OUTSIDE_FLASH = "Adresse liegt ausserhalb des Flash-Speichers des Prozessors";
constexpr const char* NO_SECTOR = "Diesen Sektor hat der VORTAN nicht (0 bis 15)";
constexpr const char* CANCELLED = "Einlesen abgebrochen";

constexpr TextPair VIEWER_TEXTS[] = {
    {NO_DATA, "No data received"},
    {NOT_CONFIRMED, "Address in the AVR not confirmed"},
    {NO_TARGET, "No connection to the AVR processor"},
    {NO_BOX, "No connection to the VORTAN"},
    {OUTSIDE_FLASH, "The address lies outside the processor's flash"},
    {NO_SECTOR, "The VORTAN has no such sector (0 to 15)"},
    {LOCKED_TARGET_TEXT, "All bytes 00 --> processor locked ? (Lock-Bits ?!?!)"},
    {CANCELLED, "Reading cancelled"},
};

constexpr int32_t ROM_DUMP_BYTES = 256;

BoxDump Refused(const char* Text) {
    BoxDump D;
    D.Error = Text;
    D.Replaced = false;
    return D;
}

BoxDump Headed(DumpSource Src, Progress& P, int32_t Lines) {
    BoxDump D;
    D.Text.Lines = DumpHeading(Src);
    P.Range(0, Lines * 16);
    P.Position(0);
    return D;
}

// After each line: the bar, the events, and whether the user stopped the dump (then D says so).
bool Stopped(BoxDump& D, Progress& P) {
    P.Position(static_cast<int32_t>(D.Text.Lines.size() - DUMP_HEAD_LINES) * 16);
    P.ProcessEvents();
    if (!P.CancelRequested()) return false;
    D = Refused(CANCELLED);
    D.Cancelled = true;
    return true;
}

// Whether a byte arrived; a missing one ends the dump with the lines written so far.
bool Arrived(BoxDump& D, int32_t B) {
    if (B >= 0) return true;
    D.Error = NO_DATA;
    return false;
}

} // namespace

Progress& Unwatched() {
    static Unshown<Progress> None;
    return None;
}

std::string ShRomLKorr(int32_t Language, std::string_view German) {
    return LKorr(VIEWER_TEXTS, Untranslated::KeepGerman, Language, German);
}

BoxDump ShowRom(LinkSession& Link, int32_t Adr, int32_t FlashBytes, Progress& P) {
    // Past the end the box reads the flash again from 0, under addresses that do not exist.
    const int32_t End = FlashBytes > 0 ? FlashBytes : MAXRAMMEM + 1;
    if (Adr < 0 || Adr > End - ROM_DUMP_BYTES) return Refused(OUTSIDE_FLASH);
    BoxDump D = Headed(DumpSource::CpuFlash, P, 16);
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
        if (Stopped(D, P)) return D;
    }
    if (!Listening) {
        D.Error = NO_TARGET;
    } else if (!Link.Prog.InitProgMode() || !Link.Prog.AvrRunReadAgain(First, Run)) {
        // Lines from another place than asked, or a byte changed on the line, would show wrong
        // bytes under the right addresses. A target let go on the way reads blank: the second
        // read is in programming mode entered afresh.
        D = BoxDump{};
        D.Text.Lines = DumpHeading(DumpSource::CpuFlash);
        D.Error = NOT_CONFIRMED;
    } else if (std::all_of(Run.begin(), Run.end(), [](uint8_t B) { return B == 0; })) {
        D.Error = LOCKED_TARGET_TEXT;
    }
    return D;
}

BoxDump ShowRam(LinkSession& Link, int32_t& Adr, Progress& P) {
    BoxDump D = Headed(DumpSource::BoxRam, P, 16);
    Link.Prog.SetRamAdr(Adr);
    for (int Line = 0; Line < 16; ++Line) {
        int32_t B[16];
        const int32_t Start = Adr;
        for (int I = 0; I < 16; ++I, ++Adr)
            if (!Arrived(D, B[I] = Link.Prog.ReadVortanRam())) return D; // the box steps its address itself
        D.Text.Lines.push_back(DumpLine(DumpPrefix(DumpSource::BoxRam, Start), B));
        if (Stopped(D, P)) return D;
    }
    return D;
}

BoxDump ShowFlash(LinkSession& Link, int32_t Sector, Progress& P) {
    // The select sends 7 bits, and the box knows nothing of a sector past its last.
    if (Sector < 0 || Sector >= SLOT_COUNT) return Refused(NO_SECTOR);
    if (!Link.Prog.ResetFlashProg()) return Refused(NO_BOX);
    BoxDump D = Headed(DumpSource::BoxFlash, P, FLASH_DUMP_LINES);
    Link.Prog.SendFlashSect(Sector);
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
        D.Text.Lines.push_back(DumpLine(DumpPrefix(DumpSource::BoxFlash, Line * 16, Sector), B));
        if (Stopped(D, P)) return D;
    }
    return D;
}

} // namespace vortan
