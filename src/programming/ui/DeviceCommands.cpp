#include "programming/ui/DeviceCommands.h"

#include "config/PersistFiles.h"
#include "programming/ui/TFReadAvr.h"
#include "programming/ui/TProgAvr.h"
#include "programming/ui/TVerifyAvr.h"
#include "ui/BoxCommand.h"
#include "ui/Shell.h"
#include "ui/WindowKit.h"

#include <QAction>

namespace vortan {

DeviceCommands::DeviceCommands(Shell& Sh, TVerifyAvr& VerifyAvr, TProgAvr& ProgAvr, TFReadAvr& FReadAvr)
    : QObject(Sh.Window()), Sh(Sh), VerifyAvr(VerifyAvr), ProgAvr(ProgAvr), FReadAvr(FReadAvr) {
    Verbindungprfen1 =
        Sh.AddMenuItem({"Datei1", "Verbindungprfen1", "Verbindung pruefen", "Test line", false, "Beenden1"},
                       [this] { Verbindungprfen1Click(); });
    Prozessorlschen1 = Sh.AddMenuItem({"MI_ProgRead", "Prozessorlschen1", "Loeschen", "Erase"},
                                      [this] { Prozessorlschen1Click(); });
    Programmieren2 = Sh.AddMenuItem({"MI_ProgRead", "Programmieren2", "Programmieren", "Program"},
                                    [this] { Programmieren2Click(); });
    Prfen1 = Sh.AddMenuItem({"MI_ProgRead", "Prfen1", "Mit Puffer vergleichen", "Compare with buffer"},
                            [this] { Prfen1Click(); });
    LockBitssetzten1 =
        Sh.AddMenuItem({"MI_ProgRead", "LockBitssetzten1", "Lock-Bits setzen", "Set Lock-Bits"},
                       [this] { LockBitssetzten1Click(); });
    Einlesen1 =
        Sh.AddMenuItem({"MI_ProgRead", "Einlesen1", "Einlesen", "Read"}, [this] { Einlesen1Click(); });
    for (int32_t Nr = 1; Nr <= PORT_ITEM_COUNT; ++Nr)
        Sh.OnMenuItem(QStringLiteral("SER%1").arg(Nr), [this, Nr] { SetComPrt(Nr); });
}

void DeviceCommands::Inform(const char* German) {
    Sh.Dlg().Message(Sh.Window(), MsgIcon::Information, Sh.LKorr(German));
}

bool DeviceCommands::RefuseEmptyImage() {
    if (Sh.State().Mem.MemStopAdr >= MIN_DATA_ADR) return false;
    Sh.Dlg().Message(Sh.Window(), MsgIcon::Error, Sh.LKorr("Keine Daten im Puffer --> Daten laden."));
    return true;
}

void DeviceCommands::SetComPrt(int32_t Nr) {
    Sh.State().Set.AktPort = Nr;
    const BusyCursor Busy;
    RunBoxCommand(Sh,
                  [this](LinkSession& Link) {
                      // The slot list clears the status line, so "Bereit" comes after it.
                      Sh.ReloadSlotList(Link);
                      Sh.SetStatus(Sh.LKorr("Bereit"));
                  },
                  {LinkSession::Identify::Yes, [this] { Sh.SetStatus(Sh.LKorr("Nicht bereit")); }});
}

void DeviceCommands::Verbindungprfen1Click() {
    const BusyCursor Busy;
    RunBoxCommand(Sh,
                  [this](LinkSession& Link) {
                      Sh.ReloadSlotList(Link);
                      Link.Reopen();
                      // Leaves the target held in reset until a later command lets it go.
                      Link.Prog.InitProgMode();
                      Sh.SetStatus(Sh.LKorr("Bereit"));
                      Sh.RefreshInfo();
                      Inform("Programmer ist bereit");
                  },
                  {LinkSession::Identify::Yes, [this] {
                       Sh.SetStatus(Sh.LKorr("Nicht bereit"));
                       Sh.RefreshInfo();
                       Sh.Dlg().Message(Sh.Window(), MsgIcon::Error, Sh.LKorr("Programmer nicht erkannt"));
                   }});
}

void DeviceCommands::Prozessorlschen1Click() {
    RunBoxCommand(Sh, [this](LinkSession& Link) {
        if (Sh.Dlg().Question(Sh.Window(), Sh.LKorr("Soll der Prozessor wirklich geloescht werden !?!")) &&
            Link.Prog.InitProgMode()) {
            Link.Prog.EraseAvr();
            Inform("AVR-Prozessor ist geloescht !!!");
        }
    });
}

void DeviceCommands::LockBitssetzten1Click() {
    RunBoxCommand(Sh, [this](LinkSession& Link) {
        Progrout& P = Link.Prog;
        P.SetProgLed(LOOKLED);
        if (P.InitProgMode()) {
            P.ProgAvrLock(MENU_LOCK_BITS);
            Inform("Lock-Bits des AVR-Prozessors wurden gesetzt !!!");
            P.SetProgLed(LEDOFF);
        }
    });
}

void DeviceCommands::Programmieren2Click() {
    Sh.SetStatus({});
    if (RefuseEmptyImage()) {
        Sh.RefreshInfo();
        return;
    }
    RunBoxCommand(Sh, [this](LinkSession& Link) {
        AppState& A = Sh.State();
        Link.Prog.ReleaseReset();
        ProgAvr.SetLanguage(A.Set.Language);
        ProgAvr.Exec(Link);
        Sh.SetLanguage(A.Set.Language);
        SetProzFileAss(A.Set, A.Folder);
    });
}

void DeviceCommands::Prfen1Click() {
    Sh.SetStatus({});
    if (RefuseEmptyImage()) return;
    RunBoxCommand(Sh, [this](LinkSession& Link) { VerifyAvr.Exec(Link); });
}

void DeviceCommands::Einlesen1Click() {
    RunBoxCommand(Sh, [this](LinkSession& Link) { FReadAvr.Exec(Link); });
}

} // namespace vortan
