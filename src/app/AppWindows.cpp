#include "app/AppWindows.h"

#include <QAction>
#include <QLabel>

#include "app/TFMain.h"
#include "help/ui/HlpPgKab.h"
#include "help/ui/HlpProSig.h"
#include "help/ui/UCopyright.h"
#include "storage/ui/TFFlashSave.h"
#include "viewer/ui/TShowRom.h"

namespace vortan {

AppWindows::AppWindows(AppState& State, Dialogs& Dlg)
    : FMain(new TFMain(State, Dlg)), ShowRom(new TShowRom(State, Dlg, FMain)),
      HelpProgKabel(new THelpProgKabel(FMain)), FFlashSave(new TFFlashSave(State, Dlg, FMain)),
      FCopyRight(new TFCopyRight(FMain)), FHlpProgSig(new TFHlpProgSig(FMain)) {
    QObject::connect(FMain->Kabelbelegung1, &QAction::triggered, FMain, [this] { Kabelbelegung1Click(); });
    QObject::connect(FMain->MHlpSig, &QAction::triggered, FMain, [this] { MHlpSigClick(); });
    QObject::connect(FMain->MI_Copyright, &QAction::triggered, FMain, [this] { MI_CopyrightClick(); });
    for (int N = 1; N <= SLOT_COUNT; ++N)
        QObject::connect(FMain->AVRDatenfrTasteItems[N - 1], &QAction::triggered, FMain,
                         [this, N] { DatenInFlashSenden(N); });
    QObject::connect(FMain->Mi_LoadFileList, &QAction::triggered, FMain,
                     [this] { FMain->Mi_LoadFileListClick(); });
    QObject::connect(FMain->MI_DelProgFlash, &QAction::triggered, FMain, [this] { MI_DelProgFlashClick(); });
    QObject::connect(FMain->MemoryDumpanzeigen1, &QAction::triggered, FMain,
                     [this] { MemoryDumpanzeigen1Click(); });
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
