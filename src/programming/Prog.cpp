// The write algorithms of a programming run.
#include "programming/Prog.h"

#include "config/Catalogue.h"
#include "programming/ProgTexts.h"

#include <functional>
#include <optional>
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

struct Attempt {
    Written W = Written::Done;
    RunEnd End;
};

Attempt Failed(RunPhase Phase, RunCause Cause, int32_t Adr) {
    return {Written::Failed, {Phase, Cause, Adr, {}}};
}

Attempt Misplaced(int32_t Adr) {
    return {Written::Misplaced, {RunPhase::Landing, RunCause::Mismatch, Adr, {}}};
}

// Programming mode and, when asked, the erase that starts an attempt.
std::optional<Attempt> Begin(AvrJob& J, bool Erase) {
    if (!J.Prog.InitProgMode()) return Failed(RunPhase::ProgMode, RunCause::NoReply, NO_ADDRESS);
    if (Erase && !J.Prog.EraseAvr()) return Failed(RunPhase::Erase, RunCause::NoReply, NO_ADDRESS);
    return std::nullopt;
}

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

// The first byte from From up to To that is not blank in the image, or -1.
int32_t FirstNonBlank(const AvrJob& J, int32_t From, int32_t To) {
    for (int32_t A = From; A < To; ++A)
        if (J.Mem.ByteAt(A) != 0xFF) return A;
    return -1;
}

bool AllBlank(const AvrJob& J, int32_t From, int32_t To) {
    for (int32_t A = From; A < To; ++A)
        if (J.Mem.ByteAt(A) != 0xFF) return false;
    return true;
}

// One attempt of page programming from address 0: groups of 8 bytes, a page write each time
// the next group would start a new page, and one for the last, partly filled page. Fuses, when
// given, go out after the last page and before the checks: a fuse instruction changed on its
// way may erase the chip or lock it, and the confirmation of a fuse write cannot show that.
Attempt WritePages(AvrJob& J, ProgView& V, int32_t StpAdr, bool Erase, const std::function<bool()>& Fuses) {
    if (auto Bad = Begin(J, Erase)) return *Bad;
    const int32_t PageMask = GetProzPageByte(J.S.ProzTyp) - 1;
    bool Checked = false;
    int32_t CheckedFrom = 0;
    int32_t CheckedTo = 0;
    int32_t Adr = 0;
    int32_t PageStart = 0;
    bool PageDone = true;
    // One byte of every page that changes the flash, read again at the end of the attempt.
    std::vector<int32_t> Probes;
    // Only a page write that the box confirms has happened; the first one that changes the
    // flash must also be found where it belongs.
    const auto WritePage = [&]() -> std::optional<Attempt> {
        if (!J.Prog.ProgAvrPage()) return Failed(RunPhase::Write, RunCause::NoReply, PageStart);
        PageDone = true;
        if (const int32_t Probe = FirstNonBlank(J, PageStart, Adr); Probe >= 0) Probes.push_back(Probe);
        if (!Checked && !AllBlank(J, PageStart, Adr)) {
            Checked = true;
            CheckedFrom = PageStart;
            CheckedTo = Adr;
            if (!Landed(J, PageStart, Adr)) return Misplaced(PageStart);
        }
        PageStart = Adr;
        return std::nullopt;
    };
    while (Adr <= StpAdr) {
        if (!Step(V, Adr)) return Failed(RunPhase::Write, RunCause::Cancelled, Adr);
        TDatAry DA{};
        for (int I = 0; I < 8; ++I)
            DA[static_cast<std::size_t>(I)] = J.Mem.ByteAt(Adr + I);
        if (!J.Prog.MoveAvrPage(Adr, DA)) return Failed(RunPhase::Write, RunCause::NoReply, Adr);
        Adr += 8;
        PageDone = false;
        if ((Adr & PageMask) == 0)
            if (auto Bad = WritePage()) return *Bad;
    }
    if (!PageDone)
        if (auto Bad = WritePage()) return *Bad;
    if (Fuses && !Fuses()) return Failed(RunPhase::Fuses, RunCause::NoReply, NO_ADDRESS);
    if (Checked && !StillThere(J, CheckedFrom, CheckedTo)) return Misplaced(CheckedFrom);
    // A page write command changed on its way into another command that the box also confirms
    // leaves its page blank: one byte of each page, read from a freshly sent address, shows it.
    for (const int32_t A : Probes)
        if (!Landed(J, A, A + 1)) return Misplaced(A);
    return {};
}

// One attempt of byte programming from address 0; each byte must read back as written.
Attempt WriteBytes(AvrJob& J, ProgView& V, int32_t StpAdr, bool Erase) {
    if (auto Bad = Begin(J, Erase)) return *Bad;
    bool Checked = false;
    int32_t CheckedAt = 0;
    for (int32_t I = 0; I <= StpAdr; ++I) {
        if ((I & 3) == 0 && !Step(V, I)) return Failed(RunPhase::Write, RunCause::Cancelled, I);
        const int32_t D = J.Mem.ByteAt(I);
        // The box reads its answer back from its own address, which may not be this one.
        const int32_t Back = J.Prog.ProgAvrByte(I, D);
        if (Back < 0) return Failed(RunPhase::Write, RunCause::NoReply, I);
        if (Back != D) return Failed(RunPhase::Write, RunCause::Mismatch, I);
        if (!Checked && D != 0xFF) {
            Checked = true;
            CheckedAt = I;
            if (!Landed(J, I, I + 1)) return Misplaced(I);
        }
    }
    if (Checked && !StillThere(J, CheckedAt, CheckedAt + 1)) return Misplaced(CheckedAt);
    // A byte command changed on its way into one the box confirms alike but that does not step
    // its address moves every later byte: the last one, read from a freshly sent address, shows it.
    for (int32_t Last = StpAdr; Last > CheckedAt; --Last)
        if (J.Mem.ByteAt(Last) != 0xFF) {
            J.Prog.AktAdr = -1;
            if (!Landed(J, Last, Last + 1)) return Misplaced(Last);
            break;
        }
    return {};
}

// Runs Attempt up to twice; the second time on a reopened link, never after a cancel, and only
// when the run erased the chip: the second attempt erases it again. A failed pass may have left
// bytes at a wrong place (a lost page-load command makes its data bytes commands, and one of
// them may program a byte anywhere), or lock bits that a changed command byte wrote, and a write
// cannot clear them.
template <typename F> RunEnd WithRetry(AvrJob& J, ProgView& V, bool Erased, F Once) {
    Attempt A = Once(false);
    if (Erased && A.W != Written::Done) {
        if (!V.CancelRequested()) {
            J.Link.Reopen();
            Attempt Again = Once(Erased);
            // A second attempt that never reached the write says less than the first one did.
            const bool Started = Again.End.Phase != RunPhase::ProgMode;
            A = Started || Again.W == Written::Done ? std::move(Again) : Attempt{Again.W, std::move(A.End)};
        }
    }
    return A.End;
}

} // namespace

RunEnd ProgAtMega(AvrJob& J, ProgView& V, bool Erased, uint8_t Fuses) {
    StartWrite(J, V);
    const int32_t StpAdr = ProgStopAdr(J);
    V.Range(0, StpAdr);
    RunEnd End = WithRetry(J, V, Erased, [&](bool Erase) {
        bool Fused = false;
        const auto WriteFuses = [&] {
            Fused = true;
            return J.Prog.ProgFuseBits(J.S.FuseExt, J.S.FuseHigh, J.S.FuseLow, Fuses);
        };
        Attempt A = WritePages(J, V, StpAdr, Erase, Fuses != 0 ? std::function<bool()>(WriteFuses) : nullptr);
        // The fuses go out whatever the write did, so a cancelled part still gets its clock
        // settings; a fuse write the box does not confirm fails the attempt like a page does.
        if (Fuses != 0 && !Fused) WriteFuses();
        return A;
    });
    EndWrite(V, StpAdr);
    return End;
}

RunEnd ProgAt90Sxxxx(AvrJob& J, ProgView& V, bool Erased) {
    StartWrite(J, V);
    const int32_t StpAdr = ProgStopAdr(J);
    V.Range(0, StpAdr);
    RunEnd End = WithRetry(J, V, Erased, [&](bool Erase) { return WriteBytes(J, V, StpAdr, Erase); });
    EndWrite(V, StpAdr);
    return End;
}

} // namespace vortan
