#include "programming/UReadAvr.h"

#include "config/Catalogue.h"
#include "programming/ProgTexts.h"

#include <algorithm>
#include <cstdio>

namespace vortan {
namespace {

RunEnd Ended(const AvrJob& J, RunCause Cause, int32_t Adr) {
    RunEnd End{RunPhase::Read, Cause, Adr, {}};
    End.Message = ReadAvrFailure(End, J.S.Language);
    return End;
}

// The second pass: every byte read again from a freshly sent address, in programming mode
// entered afresh (a target let go answers every read with a blank byte, the first pass too).
// Blank where the first pass had data, the target was erased (a read command changed into an
// erase on its way).
RunEnd SecondPass(AvrJob& J, Progress& P, int32_t N, int32_t Step) {
    if (!J.Prog.InitProgMode()) return Ended(J, RunCause::NoReply, NO_ADDRESS);
    const uint8_t* First = J.Mem.Data();
    bool Blank = true;
    int32_t Differs = NO_ADDRESS;
    J.Prog.AktAdr = -1;
    for (int32_t I = 0; I < N; ++I) {
        if (I % Step == 0) {
            if (P.CancelRequested()) return Ended(J, RunCause::Cancelled, I);
            P.ProcessEvents();
        }
        const int32_t B = J.Prog.ReadAvrByte(I);
        if (B < 0) return Ended(J, RunCause::NoReply, I);
        Blank = Blank && B == 0xFF;
        if (B != First[I] && Differs == NO_ADDRESS) Differs = I;
    }
    if (Differs == NO_ADDRESS) return {};
    const bool WasBlank = std::all_of(First, First + N, [](uint8_t B) { return B == 0xFF; });
    return Ended(J, Blank && !WasBlank ? RunCause::Erased : RunCause::Mismatch, Differs);
}

} // namespace

RunEnd ReadAvr(AvrJob& J, Progress& P, ReadCheck Check) {
    if (std::string Refusal = UnknownPartRefusal(J.S); !Refusal.empty())
        return {RunPhase::Start, RunCause::Refused, NO_ADDRESS, std::move(Refusal)};
    P.ProcessEvents();
    J.Mem.ClearMem();
    // A target outside programming mode answers every read with a blank byte.
    if (!J.Prog.InitProgMode()) return Ended(J, RunCause::NoReply, NO_ADDRESS);
    const int32_t N = GetProzSizeInByte(J.S.ProzTyp);
    const int32_t Step = std::max(N / 100, 1);
    P.Range(0, 100);
    for (int32_t I = 0; I < N; ++I) {
        if (I % Step == 0) {
            if (P.CancelRequested()) return Ended(J, RunCause::Cancelled, I);
            P.Position(I / Step);
            P.ProcessEvents();
        }
        // A missing byte has no value to store; what came before it stays.
        const int32_t B = J.Prog.ReadAvrByte(I);
        if (B < 0) return Ended(J, RunCause::NoReply, I);
        J.Mem.WriteByte(I, B);
    }
    if (Check == ReadCheck::SecondPass) {
        if (RunEnd Again = SecondPass(J, P, N, Step); !Again.Done()) {
            // What the first pass left is no image the user may keep.
            J.Mem.ClearMem();
            return Again;
        }
    } else if (!J.Prog.AvrRunConfirmed(0, {J.Mem.Data(), static_cast<std::size_t>(N)})) {
        // Bytes from another place than asked are no part of this image.
        J.Mem.ClearMem();
        return Ended(J, RunCause::Moved, NO_ADDRESS);
    }
    // A locked target answers 00 for every byte: that is no image of its flash.
    if (std::all_of(J.Mem.Data(), J.Mem.Data() + N, [](uint8_t B) { return B == 0; })) {
        J.Mem.ClearMem();
        return Ended(J, RunCause::Locked, NO_ADDRESS);
    }
    P.Position(100);
    return {};
}

std::string ReadAvrFailure(const RunEnd& End, int32_t Language) {
    if (End.Cause == RunCause::Refused) return End.Message;
    if (End.Cause == RunCause::NoReply && End.Address == NO_ADDRESS)
        return ProgLKorr(Language, "Keine Verbindung um AVR-Prozessor");
    if (End.Cause == RunCause::Locked) return ProgLKorr(Language, ALL_ZERO_TEXT);
    if (End.Cause == RunCause::Erased)
        return ProgLKorr(Language, "AVR-Prozessor wurde beim Einlesen gelöscht") + " " +
               ProgLKorr(Language, "--> Einlesen abgebrochen !!!");
    std::string Why = ProgLKorr(Language, "Adresse im AVR nicht bestätigt");
    if (End.Cause != RunCause::Moved) {
        char Adr[16];
        std::snprintf(Adr, sizeof Adr, "%04X", static_cast<unsigned>(End.Address));
        const char* At = End.Cause == RunCause::Cancelled  ? "Abgebrochen bei Adresse"
                         : End.Cause == RunCause::Mismatch ? "Zweites Einlesen weicht ab bei Adresse"
                                                           : "Keine Antwort bei Adresse";
        Why = ProgLKorr(Language, At) + " " + Adr + "h";
    }
    return Why + " " + ProgLKorr(Language, "--> Einlesen abgebrochen !!!");
}

} // namespace vortan
