// The programming run of the start button.
#include "config/Catalogue.h"
#include "config/PersistFiles.h"
#include "config/SettingsFile.h"
#include "formats/RWFiles.h"
#include "programming/Prog.h"
#include "programming/ProgTexts.h"
#include "programming/Verify.h"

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

    bool Phases() {
        V.ProcessEvents();
        if (!J.Prog.TestProgrammerReady()) {
            V.ErrorBox(T("Keine Verbindung zum Programmer"));
            return false;
        }
        if (!J.Prog.InitProgMode()) {
            V.ErrorBox(T("Keine Verbindung um AVR-Prozessor"));
            return false;
        }
        SetAktFileInQuickList(J.S);
        if (C.ReloadFile && std::string_view(J.S.AktFileName) > std::string_view(" ") && !Reload())
            return false;
        J.Prog.SetProgLed(WRLED);
        if (C.Erase) {
            Say("Prozessor löschen !!!");
            J.Com.DelayMs(STEP_PAUSE_MS);
            J.Prog.EraseAvr();
        }
        bool Flg = Write();
        if (C.Verify && Flg) Flg = VerifyInRun(J, V);
        V.Position(J.Mem.MemStopAdr);
        if (C.SetLock && Flg) {
            J.Prog.SetProgLed(LOOKLED);
            Say("Lock - Bits gesetzt !!!");
            J.Prog.ProgAvrLock(RUN_LOCK_BITS);
            J.Com.DelayMs(STEP_PAUSE_MS);
        }
        if (C.Reset && Flg) {
            Say("Reset freigeben !!!");
            J.Prog.ReleaseReset();
            J.Com.DelayMs(STEP_PAUSE_MS);
        }
        if (Flg) {
            J.Prog.SetProgLed(LEDOFF);
            Say("Programmieren ohne Fehler beendet !!!");
            AppendHistoryFile(J.S, J.Folder);
        } else {
            J.Prog.SetProgLed(ERRLED);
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
        const DescriptorValues& D = J.Mem.Desc;
        if (D.ProzNummer > 0) {
            J.S.ProzTyp = D.ProzNummer;
            J.S.FuseLow = D.ProzFuseL;
            J.S.FuseHigh = D.ProzFuseH;
            J.S.FuseExt = D.ProzFuseE;
        }
        V.ShowAvrData();
        V.ProcessEvents();
        J.Com.DelayMs(STEP_PAUSE_MS);
        return true;
    }

    bool Write() {
        const int32_t P = J.S.ProzTyp;
        if (P >= ATMEGABEGIN && P <= ATMEGAEND) return ProgAtMega(J, V);
        if (P > ATMEGAEND && P <= ATINYEND) return ProgTiny(J, V);
        return ProgAt90Sxxxx(J, V);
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
