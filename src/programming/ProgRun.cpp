// The programming run of the start button.
#include "config/Catalogue.h"
#include "config/PersistFiles.h"
#include "config/SettingsFile.h"
#include "formats/RWFiles.h"
#include "programming/Prog.h"
#include "programming/ProgTexts.h"
#include "programming/Verify.h"

#include <string>
#include <string_view>

namespace vortan {
namespace {

constexpr uint16_t STEP_PAUSE_MS = 100;

class Run {
  public:
    Run(AvrJob& J, const ProgChoices& C, ProgView& V) : J(J), C(C), V(V) {}

    bool Go() {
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

    // Shows the refusal of a processor without a flash size; true when the run must end.
    bool RefuseUnknownPart() {
        const std::string Refusal = UnknownPartRefusal(J.S);
        if (Refusal.empty()) return false;
        V.ErrorBox(Refusal);
        V.Status(Refusal, true);
        return true;
    }

    // The success text; an image that runs past the flash says how much of it was left out.
    std::string Finished() const {
        const std::string Done = T("Programmieren ohne Fehler beendet !!!");
        const int32_t Beyond = J.Mem.MemStopAdr + 1 - GetProzSizeInByte(J.S.ProzTyp);
        if (Beyond <= 0) return Done;
        return Done + " (" + std::to_string(Beyond) + " " +
               T("Bytes hinter dem Flash-Ende nicht programmiert") + ")";
    }

    bool Phases() {
        V.ProcessEvents();
        const bool Reloads = C.ReloadFile && std::string_view(J.S.AktFileName) > std::string_view(" ");
        // A reload may name the processor, so then the check follows it.
        if (!Reloads && RefuseUnknownPart()) return false;
        if (!J.Prog.TestProgrammerReady()) {
            V.ErrorBox(T("Keine Verbindung zum Programmer"));
            return false;
        }
        if (!J.Prog.InitProgMode()) {
            // The box may hold the reset line even though the target did not answer.
            if (C.Reset) J.Prog.ReleaseReset();
            V.ErrorBox(T("Keine Verbindung um AVR-Prozessor"));
            return false;
        }
        SetAktFileInQuickList(J.S);
        if (Reloads && (!Reload() || RefuseUnknownPart())) return false;
        J.Prog.SetProgLed(WRLED);
        bool Flg = true;
        if (C.Erase) {
            Say("Prozessor löschen !!!");
            J.Com.DelayMs(STEP_PAUSE_MS);
            // Writing over a part the box did not confirm as erased would give mixed contents.
            Flg = J.Prog.EraseAvr();
        }
        if (Flg) Flg = Write();
        if (C.Verify && Flg) Flg = VerifyInRun(J, V);
        V.Position(J.Mem.MemStopAdr);
        if (C.SetLock && Flg) {
            J.Prog.SetProgLed(LOOKLED);
            Say("Lock - Bits gesetzt !!!");
            Flg = J.Prog.ProgAvrLock(RUN_LOCK_BITS);
            J.Com.DelayMs(STEP_PAUSE_MS);
        }
        if (C.Reset && Flg) {
            Say("Reset freigeben !!!");
            J.Prog.ReleaseReset();
            J.Com.DelayMs(STEP_PAUSE_MS);
        }
        if (Flg) {
            J.Prog.SetProgLed(LEDOFF);
            V.Status(Finished(), false);
            V.ProcessEvents();
            AppendHistoryFile(J.S, J.Folder);
        } else {
            J.Prog.SetProgLed(ERRLED);
            // A failed run lets the target go as a finished one does, when the user asked for it.
            if (C.Reset) J.Prog.ReleaseReset();
            V.Status(T("Fehler beim Programmieren / Progr. abgebrochen !!!"), true);
        }
        return Flg;
    }

    // False when the file did not load; the loader's message is then on the status line.
    bool Reload() {
        Say("Datei wird neu geladen ....");
        J.Com.DelayMs(STEP_PAUSE_MS);
        const std::string Msg = LoadFile(J.Mem, J.S.AktFileName, J.S.FileFormat, J.S.Language);
        if (!Msg.empty()) {
            V.LoadFailed(Msg);
            return false;
        }
        TakeDescriptorTarget(J.S, J.Mem.Desc);
        V.ShowAvrData();
        V.ProcessEvents();
        J.Com.DelayMs(STEP_PAUSE_MS);
        return true;
    }

    bool Write() {
        const int32_t P = J.S.ProzTyp;
        if (P >= ATMEGABEGIN && P <= ATMEGAEND) return ProgAtMega(J, V, C.Erase);
        if (P > ATMEGAEND && P <= ATINYEND) return ProgTiny(J, V, C.Erase);
        return ProgAt90Sxxxx(J, V, C.Erase);
    }

    AvrJob& J;
    const ProgChoices& C;
    ProgView& V;
};

} // namespace

bool RunProgAvr(AvrJob& J, const ProgChoices& C, ProgView& V) {
    return Run(J, C, V).Go();
}

bool ResetPulse(AvrJob& J) {
    J.Link.Reopen();
    const bool Ok = J.Prog.InitProgMode();
    if (Ok) {
        J.Com.DelayMs(STEP_PAUSE_MS);
        J.Prog.ReleaseReset();
    }
    return Ok;
}

bool StopTarget(AvrJob& J) {
    J.Link.Reopen();
    const bool Ok = J.Prog.InitProgMode();
    if (Ok) {
        J.Com.DelayMs(STEP_PAUSE_MS);
        J.Prog.StopAvr();
    }
    return Ok;
}

} // namespace vortan
