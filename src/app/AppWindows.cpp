#include "app/AppWindows.h"

#include <QAction>
#include <QLabel>

#include "app/TFMain.h"
#include "help/ui/HlpPgKab.h"
#include "help/ui/HlpProSig.h"
#include "help/ui/UCopyright.h"
#include "programming/ui/DeviceCommands.h"
#include "programming/ui/TFReadAvr.h"
#include "programming/ui/TProgAvr.h"
#include "programming/ui/TVerifyAvr.h"

namespace vortan {

AppWindows::AppWindows(AppState& State, Dialogs& Dlg)
    : FMain(new TFMain(State, Dlg)), VerifyAvr(new TVerifyAvr(State, FMain)), ProgAvr(new TProgAvr(State, Dlg, FMain)),
      HelpProgKabel(new THelpProgKabel(FMain)), FCopyRight(new TFCopyRight(FMain)), FReadAvr(new TFReadAvr(State, FMain)),
      FHlpProgSig(new TFHlpProgSig(FMain)), Device(new DeviceCommands(*FMain, *VerifyAvr, *ProgAvr, *FReadAvr)) {
    QObject::connect(FMain->Kabelbelegung1, &QAction::triggered, FMain, [this] { Kabelbelegung1Click(); });
    QObject::connect(FMain->MHlpSig, &QAction::triggered, FMain, [this] { MHlpSigClick(); });
    QObject::connect(FMain->MI_Copyright, &QAction::triggered, FMain, [this] { MI_CopyrightClick(); });
}

AppWindows::~AppWindows() { delete FMain; }

void AppWindows::Kabelbelegung1Click() {
    HelpProgKabel->SetLanguage(FMain->State.Set.Language);
    HelpProgKabel->exec();
    FMain->RefreshInfo();
}

void AppWindows::MHlpSigClick() {
    FHlpProgSig->SetLanguage(FMain->State.Set.Language);
    FHlpProgSig->exec();
    FMain->RefreshInfo();
}

void AppWindows::MI_CopyrightClick() {
    FCopyRight->LCrVers->setText(FMain->LSVersion->text().mid(6, 5));
    FCopyRight->exec();
    FMain->RefreshInfo();
}

} // namespace vortan
