// Comparing the target's flash with the image.
#include "programming/Verify.h"

#include "programming/ProgTexts.h"

#include <algorithm>

namespace vortan {

bool VerifyAvr(AvrJob& J, Progress& P) {
    if (!UnknownPartRefusal(J.S).empty()) return false;
    J.Prog.SetProgLed(VERLED);
    P.ProcessEvents();
    // A target outside programming mode shows as a difference.
    J.Prog.InitProgMode();
    const int32_t Count = ProgStopAdr(J);
    // Fewer than 100 bytes still move the bar, one step per byte.
    const int32_t Step = std::max(Count / 100, 1);
    P.Range(0, 100);
    bool Flg = true;
    for (int32_t I = 0; I <= Count; ++I) {
        if (I % Step == 0) {
            P.Position(I / Step);
            P.ProcessEvents();
        }
        if (Flg && J.Prog.ReadAvrByte(I) != J.Mem.ByteAt(I)) Flg = false;
    }
    J.Prog.SetProgLed(Flg ? LEDOFF : ERRLED);
    return Flg;
}

bool VerifyInRun(AvrJob& J, ProgView& V) {
    if (!J.Prog.InitProgMode()) {
        J.Prog.SetProgLed(ERRLED);
        V.Status(ProgLKorr(J.S.Language, "Fehler beim Prüfen !!!"), true);
        V.ProcessEvents();
        J.Com.DelayMs(100);
        return false;
    }
    J.Prog.SetProgLed(VERLED);
    V.Status(ProgLKorr(J.S.Language, "Daten prüfen ...."), false);
    V.ProcessEvents();
    J.Com.DelayMs(100);
    const int32_t StpAdr = ProgStopAdr(J);
    V.Range(0, StpAdr);
    const int32_t Mask = StpAdr > 500 ? 31 : 3;
    bool Flg = true;
    // After a difference or a cancel the loop only moves the bar.
    for (int32_t I = 0; I <= StpAdr; ++I) {
        if ((I & Mask) == 0) {
            V.Position(I);
            V.ProcessEvents();
            if (V.CancelRequested()) Flg = false;
        }
        if (Flg && J.Prog.ReadAvrByte(I) != J.Mem.ByteAt(I)) Flg = false;
    }
    return Flg;
}

} // namespace vortan
