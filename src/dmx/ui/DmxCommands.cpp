#include "dmx/ui/DmxCommands.h"

#include "config/PersistFiles.h"
#include "dmx/ui/TFProgOverDMX.h"
#include "dmx/ui/TF_FaderPult.h"
#include "ui/BoxCommand.h"
#include "ui/Shell.h"

namespace vortan {
namespace {

// Images this short hold no firmware worth sending.
constexpr int32_t MIN_DMX_IMAGE = 10;

void ProgOverDMXClick(Shell& Sh, TFProgOverDMX& Win) {
    AppState& A = Sh.State();
    GetDataInfo(A.Mem);
    Sh.SetStatus({});
    if (A.Mem.MemStopAdr < MIN_DMX_IMAGE) {
        Sh.Dlg().Message(Sh.Window(), MsgIcon::Error, Sh.LKorr("Keine Daten im Puffer --> Daten laden."));
        Sh.RefreshInfo();
        return;
    }
    RunBoxCommand(Sh, [&](LinkSession& Link) {
        Win.SetLanguage(A.Set.Language);
        Win.Exec(Link);
        Sh.SetLanguage(A.Set.Language);
        SetProzFileAss(A.Set, A.Folder);
    });
}

void MI_FaderPultClick(Shell& Sh, TF_FaderPult& Console) {
    RunBoxCommand(Sh, [&](LinkSession& Link) { Console.ShowMod(Link); },
                  {LinkSession::Identify::Yes, [&Sh] {
                       Sh.Dlg().Message(Sh.Window(), MsgIcon::Error,
                                        QStringLiteral("Keine Verbindung zum Vortan --> COM-Port pruefen"));
                   }});
}

} // namespace

void InstallDmxCommands(Shell& Sh, TFProgOverDMX& ProgWin, TF_FaderPult& Console) {
    Sh.AddMenuItem({"MI_ProgRead", "", "", "", false, nullptr, true}, {});
    Sh.AddMenuItem({"MI_ProgRead", "ProgOverDMX", "Prog. ueber DMX", "Prog. over DMX"},
                   [&Sh, &ProgWin] { ProgOverDMXClick(Sh, ProgWin); });
    Sh.AddMenuItem({"", "MI_FaderPult", "Fader-Pult", "Fader-Pult", true, "MI_Kesto"},
                   [&Sh, &Console] { MI_FaderPultClick(Sh, Console); });
}

} // namespace vortan
