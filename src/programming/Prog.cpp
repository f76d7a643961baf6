// The write algorithms of a programming run.
#include "programming/Prog.h"

#include "config/Catalogue.h"
#include "programming/ProgTexts.h"

#include <vector>

namespace vortan {
namespace {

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

// How an attempt ended. A second pass cannot clear what a misplaced one left at the wrong
// place, so after it only a run that erases the chip tries again.
enum class Written { Done, Failed, Misplaced };

// The target address goes to the box without an echo, and the box goes on from it for the
// whole attempt. A lost or changed address byte sends every byte of the attempt elsewhere, and
// each reply still looks right. So the first bytes that change the flash are read back from a
// freshly sent address: on an erased chip a misplaced write leaves them blank there. The reads
// leave the box's address where the write goes on.
bool Landed(AvrJob& J, int32_t From, int32_t To) {
    for (int32_t A = From; A < To; ++A)
        if (J.Prog.ReadAvrByte(A) != J.Mem.ByteAt(A)) return false;
    return true;
}

// At the end of an attempt: a later command byte changed on its way may have become a chip
// erase, which the box confirms like the page write it replaced. The first bytes written,
// read again from a freshly sent address, show it.
bool StillThere(AvrJob& J, int32_t From, int32_t To) {
    std::vector<uint8_t> Run;
    for (int32_t A = From; A < To; ++A)
        Run.push_back(static_cast<uint8_t>(J.Mem.ByteAt(A)));
    return J.Prog.AvrRunConfirmed(From, Run);
}

bool AllBlank(const AvrJob& J, int32_t From, int32_t To) {
    for (int32_t A = From; A < To; ++A)
        if (J.Mem.ByteAt(A) != 0xFF) return false;
    return true;
}

// One attempt of page programming from address 0: groups of 8 bytes, a page write each time
// the next group would start a new page, and one for the last, partly filled page.
Written WritePages(AvrJob& J, ProgView& V, int32_t StpAdr, bool Erase) {
    const int32_t PageMask = GetProzPageByte(J.S.ProzTyp) - 1;
    bool Flg = J.Prog.InitProgMode() && (!Erase || J.Prog.EraseAvr());
    bool Checked = false;
    int32_t CheckedFrom = 0;
    int32_t CheckedTo = 0;
    int32_t Adr = 0;
    int32_t PageStart = 0;
    bool PageDone = true;
    // Only a page write that the box confirms has happened; the first one that changes the
    // flash must also be found where it belongs.
    const auto WritePage = [&] {
        Flg = J.Prog.ProgAvrPage();
        PageDone = true;
        if (Flg && !Checked && !AllBlank(J, PageStart, Adr)) {
            Checked = true;
            CheckedFrom = PageStart;
            CheckedTo = Adr;
            if (!Landed(J, PageStart, Adr)) return false;
        }
        PageStart = Adr;
        return true;
    };
    while (Adr <= StpAdr && Flg) {
        Flg = Step(V, Adr);
        if (!Flg) break;
        TDatAry DA{};
        for (int I = 0; I < 8; ++I)
            DA[static_cast<std::size_t>(I)] = J.Mem.ByteAt(Adr + I);
        Flg = J.Prog.MoveAvrPage(Adr, DA);
        Adr += 8;
        PageDone = false;
        if ((Adr & PageMask) == 0 && Flg && !WritePage()) return Written::Misplaced;
    }
    if (!PageDone && Flg && !WritePage()) return Written::Misplaced;
    if (Flg && Checked && !StillThere(J, CheckedFrom, CheckedTo)) return Written::Misplaced;
    return Flg ? Written::Done : Written::Failed;
}

// One attempt of byte programming from address 0; each byte must read back as written.
Written WriteBytes(AvrJob& J, ProgView& V, int32_t StpAdr, bool Erase) {
    bool Flg = J.Prog.InitProgMode() && (!Erase || J.Prog.EraseAvr());
    bool Checked = false;
    int32_t CheckedAt = 0;
    for (int32_t I = 0; I <= StpAdr && Flg; ++I) {
        if ((I & 3) == 0) Flg = Step(V, I);
        if (!Flg) break;
        const int32_t D = J.Mem.ByteAt(I);
        // The box reads its answer back from its own address, which may not be this one.
        Flg = J.Prog.ProgAvrByte(I, D) == D;
        if (Flg && !Checked && D != 0xFF) {
            Checked = true;
            CheckedAt = I;
            if (!Landed(J, I, I + 1)) return Written::Misplaced;
        }
    }
    if (Flg && Checked && !StillThere(J, CheckedAt, CheckedAt + 1)) return Written::Misplaced;
    return Flg ? Written::Done : Written::Failed;
}

// Runs Attempt up to twice; the second time on a reopened link, never after a cancel. When the
// run erased the chip, the second attempt erases it again: a failed pass may have left bytes at
// a wrong place, or lock bits that a changed command byte wrote, and a write cannot clear them.
template <typename F> bool WithRetry(AvrJob& J, ProgView& V, bool Erased, F Attempt) {
    Written W = Attempt(false);
    if (W == Written::Failed || (W == Written::Misplaced && Erased)) {
        if (!V.CancelRequested()) {
            J.Link.Reopen();
            W = Attempt(Erased);
        }
    }
    return W == Written::Done;
}

} // namespace

bool ProgAtMega(AvrJob& J, ProgView& V, bool Erased) {
    StartWrite(J, V);
    const int32_t StpAdr = ProgStopAdr(J);
    V.Range(0, StpAdr);
    const bool Flg = WithRetry(J, V, Erased, [&](bool Erase) {
        const Written W = WritePages(J, V, StpAdr, Erase);
        // The fuses go out whatever the write did, so a cancelled part still gets its clock
        // settings; a fuse write the box does not confirm fails the attempt like a page does.
        const bool Fused = J.Prog.ProgFuseBits(J.S.FuseExt, J.S.FuseHigh, J.S.FuseLow);
        return W == Written::Done && !Fused ? Written::Failed : W;
    });
    EndWrite(V, StpAdr);
    return Flg;
}

bool ProgAt90Sxxxx(AvrJob& J, ProgView& V, bool Erased) {
    StartWrite(J, V);
    const int32_t StpAdr = ProgStopAdr(J);
    V.Range(0, StpAdr);
    const bool Flg = WithRetry(J, V, Erased, [&](bool Erase) { return WriteBytes(J, V, StpAdr, Erase); });
    EndWrite(V, StpAdr);
    return Flg;
}

} // namespace vortan
