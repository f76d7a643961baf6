// The programming run of the start button.
#include "programming/ProgRun.h"

#include "config/Catalogue.h"
#include "config/PersistFiles.h"
#include "config/SettingsFile.h"
#include "formats/RWFiles.h"
#include "programming/Prog.h"
#include "programming/ProgTexts.h"
#include "programming/TargetCommands.h"
#include "programming/Verify.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace vortan {
namespace {

constexpr uint16_t STEP_PAUSE_MS = 100;

class Run {
  public:
    Run(AvrJob& J, const ProgChoices& C, ProgView& V) : J(J), C(C), V(V) {}

    RunEnd Go() {
        // A run starts on a freshly opened link; the session closes it.
        J.Link.Reopen();
        V.Range(0, 100);
        return Phases();
    }

  private:
    std::string T(std::string_view German) const { return ProgLKorr(J.S.Language, German); }

    void Say(std::string_view German, bool IsError = false) {
        V.Status(T(German), IsError);
        V.ProcessEvents();
    }

    // Shows the refusal of a processor without a flash size; the end when the run must stop.
    std::optional<RunEnd> RefuseUnknownPart() {
        std::string Refusal = UnknownPartRefusal(J.S);
        if (Refusal.empty()) return std::nullopt;
        V.ErrorBox(Refusal);
        V.Status(Refusal, true);
        return RunEnd{RunPhase::Start, RunCause::Refused, NO_ADDRESS, std::move(Refusal)};
    }

    // The success text; an image that runs past the flash says how much of it was left out.
    std::string Finished() const {
        const std::string Done = T("Programmieren ohne Fehler beendet !!!");
        const int32_t Beyond = J.Mem.MemStopAdr + 1 - GetProzSizeInByte(J.S.ProzTyp);
        if (Beyond <= 0) return Done;
        return Done + " (" + std::to_string(Beyond) + " " +
               T("Bytes hinter dem Flash-Ende nicht programmiert") + ")";
    }

    RunEnd Failure(RunPhase Phase, const std::string& Box) {
        V.ErrorBox(Box);
        RunEnd End{Phase, RunCause::NoReply, NO_ADDRESS, Box};
        CheckBoxStillThere(J.Link, End);
        return End;
    }

    RunEnd Phases() {
        V.ProcessEvents();
        const bool Reloads = C.ReloadFile && std::string_view(J.S.AktFileName) > std::string_view(" ");
        // A reload may name the processor, so then the check follows it.
        if (!Reloads)
            if (auto Refused = RefuseUnknownPart()) return *Refused;
        if (!J.Prog.TestProgrammerReady())
            return Failure(RunPhase::Connect, T("Keine Verbindung zum Programmer"));
        if (!J.Prog.InitProgMode()) {
            // The box may hold the reset line even though the target did not answer.
            if (C.Reset) J.Prog.ReleaseReset();
            return Failure(RunPhase::ProgMode, T("Keine Verbindung um AVR-Prozessor"));
        }
        SetAktFileInQuickList(J.S);
        if (Reloads) {
            if (auto Bad = Reload()) return *Bad;
            if (auto Refused = RefuseUnknownPart()) return *Refused;
        }
        J.Prog.SetProgLed(WRLED);
        RunEnd End;
        if (C.Erase) {
            Say("Prozessor löschen !!!");
            J.Com.DelayMs(STEP_PAUSE_MS);
            // Writing over a part the box did not confirm as erased would give mixed contents.
            if (!J.Prog.EraseAvr()) End = {RunPhase::Erase, RunCause::NoReply, NO_ADDRESS, {}};
        }
        if (End.Done()) End = Write();
        if (C.Verify && End.Done()) End = VerifyInRun(J, V);
        V.Position(J.Mem.MemStopAdr);
        if (C.SetLock && End.Done()) {
            J.Prog.SetProgLed(LOOKLED);
            Say("Lock - Bits gesetzt !!!");
            if (!LockAndProve(J.Prog, RUN_LOCK_BITS, GetProzSizeInByte(J.S.ProzTyp), KnownByte()))
                End = {RunPhase::Lock, RunCause::NoReply, NO_ADDRESS, {}};
            J.Com.DelayMs(STEP_PAUSE_MS);
        }
        if (C.Reset && End.Done()) {
            Say("Reset freigeben !!!");
            // Let go and shown: a further release at the end of the command would be one that
            // nothing checks.
            if (J.Prog.ReleaseReset())
                J.Link.Target = TargetAfterRun::Keep;
            else
                End = {RunPhase::Reset, RunCause::NoReply, NO_ADDRESS, {}};
            J.Com.DelayMs(STEP_PAUSE_MS);
        }
        if (End.Done()) {
            J.Prog.SetProgLed(LEDOFF);
            End.Message = Finished();
            V.Status(End.Message, false);
            V.ProcessEvents();
            J.HistoryWritten = AppendHistoryFile(J.S, J.Folder);
            return End;
        }
        J.Prog.SetProgLed(ERRLED);
        // A failed run lets the target go as a finished one does, when the user asked for it.
        if (C.Reset) J.Prog.ReleaseReset();
        End.Message = T("Fehler beim Programmieren / Progr. abgebrochen !!!");
        V.Status(End.Message, true);
        CheckBoxStillThere(J.Link, End);
        return End;
    }

    // A byte the run has just written and that a chip erase would change, to prove the lock
    // with; none when the image holds only 00 and 6 (the erase's answer).
    LockProbe KnownByte() const {
        const int32_t Last = std::min(J.Mem.MemStopAdr, GetProzSizeInByte(J.S.ProzTyp) - 1);
        for (int32_t A = 0; A <= Last; ++A)
            if (const int32_t B = J.Mem.ByteAt(A); B != 0 && B != BOX_ACK) return {A, B};
        return {};
    }

    // The end when the file did not load; the loader's message is then on the status line.
    std::optional<RunEnd> Reload() {
        Say("Datei wird neu geladen ....");
        J.Com.DelayMs(STEP_PAUSE_MS);
        const std::string Msg = LoadFile(J.Mem, J.S.AktFileName, J.S.FileFormat, J.S.Language);
        if (!Msg.empty()) {
            V.LoadFailed(Msg);
            return RunEnd{RunPhase::Reload, RunCause::Refused, NO_ADDRESS, Msg};
        }
        TakeDescriptorTarget(J.S, J.Mem.Desc);
        V.ShowAvrData();
        V.ProcessEvents();
        J.Com.DelayMs(STEP_PAUSE_MS);
        return std::nullopt;
    }

    RunEnd Write() {
        const int32_t P = J.S.ProzTyp;
        const uint8_t Fuses = C.Fuses ? C.FuseBytes : 0;
        if (ProgramsBytewise(P)) return ProgAt90Sxxxx(J, V, C.Erase);
        if (P <= ATMEGAEND) return ProgAtMega(J, V, C.Erase, Fuses);
        return ProgTiny(J, V, C.Erase, Fuses);
    }

    AvrJob& J;
    const ProgChoices& C;
    ProgView& V;
};

} // namespace

RunEnd RunProgAvr(AvrJob& J, const ProgChoices& C, ProgView& V) {
    return Run(J, C, V).Go();
}

bool ResetTarget(AvrJob& J, TargetAfterRun After) {
    J.Link.Reopen();
    const bool Ok = J.Prog.InitProgMode();
    if (Ok) {
        J.Com.DelayMs(STEP_PAUSE_MS);
        if (After == TargetAfterRun::Release)
            J.Prog.ReleaseReset();
        else
            J.Prog.StopAvr();
    }
    return Ok;
}

} // namespace vortan
