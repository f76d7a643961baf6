#include "programming/TargetCommands.h"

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

TargetCmdResult LockTarget(Progrout& Prog, const Settings& S, int32_t Lock) {
    Prog.SetProgLed(LOOKLED);
    return Confirmed(Prog, S, "Lock-Bits vom Programmer nicht bestätigt", [&] {
        const bool Done = Prog.ProgAvrLock(Lock);
        Prog.SetProgLed(LEDOFF);
        return Done;
    });
}

} // namespace vortan
