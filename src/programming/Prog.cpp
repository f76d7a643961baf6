// The write algorithms of a programming run.
#include "programming/Prog.h"

#include "config/Catalogue.h"
#include "programming/ProgTexts.h"

namespace vortan {
namespace {

constexpr int WRITE_ATTEMPTS = 2;

void StartWrite(AvrJob& J, ProgView& V) {
    V.Status(ProgLKorr(J.S.Language, "Programmieren läuft ...."), false);
    V.ShowCancel(true);
    V.ProcessEvents();
}

void EndWrite(ProgView& V, int32_t StpAdr) {
    V.Position(StpAdr);
    V.ShowCancel(false);
    V.ProcessEvents();
}

// A progress step: the bar, the window's events, and false once the user cancelled.
bool Step(ProgView& V, int32_t Adr) {
    V.Position(Adr);
    V.ProcessEvents();
    return !V.CancelRequested();
}

// One attempt of page programming from address 0: groups of 8 bytes, a page write each time
// the next group would start a new page, and one for the last, partly filled page.
bool WritePages(AvrJob& J, ProgView& V, int32_t StpAdr) {
    const int32_t PageMask = GetProzPageByte(J.S.ProzTyp) - 1;
    bool Flg = J.Prog.InitProgMode();
    int32_t Adr = 0;
    bool PageDone = true;
    while (Adr <= StpAdr && Flg) {
        Flg = Step(V, Adr);
        if (!Flg) break;
        TDatAry DA{};
        for (int I = 0; I < 8; ++I)
            DA[static_cast<std::size_t>(I)] = J.Mem.ByteAt(Adr + I);
        Flg = J.Prog.MoveAvrPage(Adr, DA);
        Adr += 8;
        PageDone = false;
        // Only a page write that the box confirms has happened.
        if ((Adr & PageMask) == 0 && Flg) {
            Flg = J.Prog.ProgAvrPage();
            PageDone = true;
        }
    }
    if (!PageDone && Flg) Flg = J.Prog.ProgAvrPage();
    return Flg;
}

// One attempt of byte programming from address 0; each byte must read back as written.
bool WriteBytes(AvrJob& J, ProgView& V, int32_t StpAdr) {
    bool Flg = J.Prog.InitProgMode();
    for (int32_t I = 0; I <= StpAdr && Flg; ++I) {
        if ((I & 3) == 0) Flg = Step(V, I);
        if (!Flg) break;
        const int32_t D = J.Mem.ByteAt(I);
        Flg = J.Prog.ProgAvrByte(I, D) == D;
    }
    return Flg;
}

// Runs Attempt up to twice; the second time on a reopened link, never after a cancel.
template <typename F> bool WithRetry(AvrJob& J, ProgView& V, F Attempt) {
    bool Flg = false;
    for (int RP = WRITE_ATTEMPTS; RP > 0; --RP) {
        if (RP < WRITE_ATTEMPTS) J.Link.Reopen();
        Flg = Attempt();
        if (Flg || V.CancelRequested()) break;
    }
    return Flg;
}

} // namespace

bool ProgAtMega(AvrJob& J, ProgView& V) {
    StartWrite(J, V);
    const int32_t StpAdr = ProgStopAdr(J);
    V.Range(0, StpAdr);
    const bool Flg = WithRetry(J, V, [&] {
        const bool Written = WritePages(J, V, StpAdr);
        // The fuses go out whatever the write did, so a cancelled part still gets its clock
        // settings; a fuse write the box does not confirm fails the attempt like a page does.
        const bool Fused = J.Prog.ProgFuseBits(J.S.FuseExt, J.S.FuseHigh, J.S.FuseLow);
        return Written && Fused;
    });
    EndWrite(V, StpAdr);
    return Flg;
}

bool ProgAt90Sxxxx(AvrJob& J, ProgView& V) {
    StartWrite(J, V);
    const int32_t StpAdr = ProgStopAdr(J);
    V.Range(0, StpAdr);
    const bool Flg = WithRetry(J, V, [&] { return WriteBytes(J, V, StpAdr); });
    EndWrite(V, StpAdr);
    return Flg;
}

} // namespace vortan
