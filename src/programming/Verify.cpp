// Comparing the target's flash with the image.
#include "programming/Verify.h"

#include "programming/ProgTexts.h"

#include <algorithm>

namespace vortan {
namespace {

// A byte that did not arrive is no difference in the flash: the box or the target fell silent.
RunEnd Compared(AvrJob& J, int32_t Adr) {
    const int32_t Got = J.Prog.ReadAvrByte(Adr);
    if (Got < 0) return {RunPhase::Verify, RunCause::NoReply, Adr, {}};
    if (Got != J.Mem.ByteAt(Adr)) return {RunPhase::Verify, RunCause::Mismatch, Adr, {}};
    return {};
}

} // namespace

RunEnd VerifyAvr(AvrJob& J, Progress& P) {
    if (std::string Refusal = UnknownPartRefusal(J.S); !Refusal.empty())
        return {RunPhase::Start, RunCause::Refused, NO_ADDRESS, std::move(Refusal)};
    J.Prog.SetProgLed(VERLED);
    P.ProcessEvents();
    // A target outside programming mode shows as a difference.
    J.Prog.InitProgMode();
    const int32_t Count = ProgStopAdr(J);
    // Fewer than 100 bytes still move the bar, one step per byte.
    const int32_t Step = std::max(Count / 100, 1);
    P.Range(0, 100);
    RunEnd End;
    for (int32_t I = 0; I <= Count; ++I) {
        if (I % Step == 0) {
            // A cancelled compare stops where it is: the bar never claims the rest.
            if (P.CancelRequested()) {
                End = {RunPhase::Verify, RunCause::Cancelled, I, {}};
                break;
            }
            P.Position(I / Step);
            P.ProcessEvents();
        }
        if (End.Done()) End = Compared(J, I);
    }
    J.Prog.SetProgLed(End.Done() ? LEDOFF : ERRLED);
    CheckBoxStillThere(J.Link, End);
    return End;
}

RunEnd VerifyInRun(AvrJob& J, ProgView& V) {
    if (!J.Prog.InitProgMode()) {
        J.Prog.SetProgLed(ERRLED);
        V.Status(ProgLKorr(J.S.Language, "Fehler beim Prüfen !!!"), true);
        V.ProcessEvents();
        J.Com.DelayMs(100);
        return {RunPhase::Verify, RunCause::NoReply, NO_ADDRESS, {}};
    }
    J.Prog.SetProgLed(VERLED);
    V.Status(ProgLKorr(J.S.Language, "Daten prüfen ...."), false);
    V.ProcessEvents();
    J.Com.DelayMs(100);
    const int32_t StpAdr = ProgStopAdr(J);
    V.Range(0, StpAdr);
    const int32_t Mask = StpAdr > 500 ? 31 : 3;
    RunEnd End;
    // After a difference the loop only moves the bar; a cancel stops it.
    for (int32_t I = 0; I <= StpAdr; ++I) {
        if ((I & Mask) == 0) {
            if (V.CancelRequested()) return {RunPhase::Verify, RunCause::Cancelled, I, {}};
            V.Position(I);
            V.ProcessEvents();
        }
        if (End.Done()) End = Compared(J, I);
    }
    return End;
}

} // namespace vortan
