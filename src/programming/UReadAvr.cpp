#include "programming/UReadAvr.h"

#include "config/Catalogue.h"
#include "programming/ProgTexts.h"

#include <algorithm>
#include <cstdio>

namespace vortan {

int32_t ReadAvr(AvrJob& J, Progress& P) {
    if (!UnknownPartRefusal(J.S).empty()) return 0;
    P.ProcessEvents();
    J.Mem.ClearMem();
    // A target outside programming mode answers every read with a blank byte.
    if (!J.Prog.InitProgMode()) return READ_NO_TARGET;
    const int32_t N = GetProzSizeInByte(J.S.ProzTyp);
    const int32_t Step = std::max(N / 100, 1);
    P.Range(0, 100);
    for (int32_t I = 0; I < N; ++I) {
        if (I % Step == 0) {
            P.Position(I / Step);
            P.ProcessEvents();
        }
        // A missing byte has no value to store; what came before it stays.
        const int32_t B = J.Prog.ReadAvrByte(I);
        if (B < 0) return I;
        J.Mem.WriteByte(I, B);
    }
    // Bytes from another place than asked are no part of this image.
    if (!J.Prog.AvrRunConfirmed(0, {J.Mem.Data(), static_cast<std::size_t>(N)})) {
        J.Mem.ClearMem();
        return READ_MOVED;
    }
    // A locked target answers 00 for every byte: that is no image of its flash.
    if (std::all_of(J.Mem.Data(), J.Mem.Data() + N, [](uint8_t B) { return B == 0; })) {
        J.Mem.ClearMem();
        return READ_LOCKED;
    }
    P.Position(100);
    return READ_COMPLETE;
}

std::string ReadAvrFailure(int32_t End, int32_t Language) {
    if (End == READ_NO_TARGET) return ProgLKorr(Language, "Keine Verbindung um AVR-Prozessor");
    if (End == READ_LOCKED) return ProgLKorr(Language, ALL_ZERO_TEXT);
    std::string Why = ProgLKorr(Language, "Adresse im AVR nicht bestätigt");
    if (End != READ_MOVED) {
        char Adr[16];
        std::snprintf(Adr, sizeof Adr, "%04X", static_cast<unsigned>(End));
        Why = ProgLKorr(Language, "Keine Antwort bei Adresse") + " " + Adr + "h";
    }
    return Why + " " + ProgLKorr(Language, "--> Einlesen abgebrochen !!!");
}

} // namespace vortan
