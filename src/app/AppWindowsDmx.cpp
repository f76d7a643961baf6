// The main-menu commands of the DMX tools: fixture programming and the fader console.
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "config/PersistFiles.h"
#include "dmx/ui/TFProgOverDMX.h"
#include "dmx/ui/TF_FaderPult.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace vortan {
namespace {

// Images this short hold no firmware worth sending.
constexpr int32_t MIN_DMX_IMAGE = 10;

} // namespace

void AppWindows::AddDmxCommands() {
    FMain->MI_ProgRead->addSeparator();
    QAction* ProgOverDMX = FMain->MI_ProgRead->addAction(QStringLiteral("Prog. ueber DMX"));
    ProgOverDMX->setObjectName("ProgOverDMX");
    QObject::connect(ProgOverDMX, &QAction::triggered, FMain, [this] { ProgOverDMXClick(); });

    auto* MI_FaderPult = new QAction(QStringLiteral("Fader-Pult"), FMain->menuBar());
    MI_FaderPult->setObjectName("MI_FaderPult");
    FMain->menuBar()->insertAction(FMain->MI_Kesto->menuAction(), MI_FaderPult);
    QObject::connect(MI_FaderPult, &QAction::triggered, FMain, [this] { MI_FaderPultClick(); });
    FMain->SetLanguage(FMain->State.Set.Language);
}

void AppWindows::ProgOverDMXClick() {
    AppState& State = FMain->State;
    GetDataInfo(State.Mem);
    FMain->StatusMsg->clear();
    if (State.Mem.MemStopAdr < MIN_DMX_IMAGE) {
        FMain->Dlg.Message(FMain, MsgIcon::Error, FMain->LKorr("Keine Daten im Puffer --> Daten laden."));
    } else {
        State.Com.OpenCom(State.Set.AktPort, State.Set.Baud);
        if (!State.Prog.TestProgrammerReady()) {
            FMain->Dlg.Message(FMain, MsgIcon::Error,
                               FMain->LKorr("Keine Verbindung zum Programmer --> COM-Port pruefen"));
        } else {
            FProgOverDMX->SetLanguage(State.Set.Language);
            FProgOverDMX->exec();
            FMain->SetLanguage(State.Set.Language);
            SetProzFileAss(State.Set, State.Folder);
        }
    }
    State.Com.CloseCom();
    FMain->RefreshInfo();
}

void AppWindows::MI_FaderPultClick() {
    AppState& State = FMain->State;
    State.Com.OpenCom(State.Set.AktPort, State.Set.Baud);
    if (State.Prog.TestProgrammerReady())
        F_FaderPult->ShowMod();
    else
        FMain->Dlg.Message(FMain, MsgIcon::Error,
                           QStringLiteral("Keine Verbindung zum Vortan --> COM-Port pruefen"));
    State.Com.CloseCom();
    FMain->RefreshInfo();
}

} // namespace vortan
