#include "programming/TargetCommands.h"

#include "config/Catalogue.h"
#include "programming/AvrJob.h"
#include "programming/ProgTexts.h"

namespace vortan {
namespace {

// Refusal first, then programming mode, then the command itself.
template <typename F>
TargetCmdResult Confirmed(Progrout& Prog, const Settings& S, const char* NotConfirmed, F Command) {
    if (std::string Refusal = UnknownPartRefusal(S); !Refusal.empty())
        return {TargetCmdEnd::Refused, std::move(Refusal)};
    if (!Prog.InitProgMode()) return {TargetCmdEnd::NoTarget, {}};
    if (Command()) return {TargetCmdEnd::Done, {}};
    return {TargetCmdEnd::NotConfirmed, ProgLKorr(S.Language, NotConfirmed)};
}

} // namespace

TargetCmdResult EraseTarget(Progrout& Prog, const Settings& S) {
    return Confirmed(Prog, S, "Löschen vom Programmer nicht bestätigt", [&] { return Prog.EraseAvr(); });
}

bool LockAndProve(Progrout& Prog, int32_t Lock, int32_t FlashBytes, LockProbe Probe) {
    const bool ReadProtects = (Lock & 0x03) == 0;
    if (!ReadProtects) return Prog.ProgAvrLock(Lock);
    Prog.AktAdr = -1; // the address goes out afresh
    if (Probe.At >= 0) {
        if (Prog.ReadAvrByte(Probe.At) != Probe.Value) return false;
    } else {
        for (Probe.At = 0; Probe.At < FlashBytes; ++Probe.At) {
            const int32_t B = Prog.ReadAvrByte(Probe.At);
            if (B < 0 || B == BOX_ACK) return false;
            if (B != 0) break;
        }
        // A part that reads 00 everywhere cannot show a lock.
        if (Probe.At == FlashBytes) return false;
    }
    if (!Prog.ProgAvrLock(Lock)) return false;
    Prog.AktAdr = -1;
    return Prog.ReadAvrByte(Probe.At) == 0;
}

TargetCmdResult LockTarget(Progrout& Prog, const Settings& S, int32_t Lock) {
    Prog.SetProgLed(LOOKLED);
    return Confirmed(Prog, S, "Lock-Bits vom Programmer nicht bestätigt", [&] {
        const bool Done = LockAndProve(Prog, Lock, GetProzSizeInByte(S.ProzTyp));
        Prog.SetProgLed(LEDOFF);
        return Done;
    });
}

} // namespace vortan
