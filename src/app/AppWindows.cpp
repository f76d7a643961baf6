#include "app/AppWindows.h"

#include "app/TFMain.h"
#include "dmx/ui/TFProgOverDMX.h"
#include "dmx/ui/TF_FaderPult.h"
#include "help/ui/HlpPgKab.h"
#include "help/ui/HlpProSig.h"
#include "help/ui/UCopyright.h"
#include "patcher/ui/UKestoAddBlData.h"
#include "programming/ui/DeviceCommands.h"
#include "programming/ui/TFReadAvr.h"
#include "programming/ui/TProgAvr.h"
#include "programming/ui/TVerifyAvr.h"
#include "storage/ui/TFFlashSave.h"
#include "update/ui/TFVortan2Update.h"
#include "update/ui/Vortan2UpdateCommand.h"
#include "viewer/ui/TShowRom.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vortan {

AppWindows::AppWindows(AppState& State, Dialogs& Dlg)
    : FMain(new TFMain(State, Dlg)), VerifyAvr(new TVerifyAvr(State, FMain)),
      ProgAvr(new TProgAvr(State, Dlg, FMain)), ShowRom(new TShowRom(State, Dlg, FMain)),
      HelpProgKabel(new THelpProgKabel(FMain)), FFlashSave(new TFFlashSave(State, Dlg, FMain)),
      FCopyRight(new TFCopyRight(FMain)), FProgOverDMX(new TFProgOverDMX(State, Dlg, FMain)),
      FReadAvr(new TFReadAvr(State, FMain)), F_FaderPult(new TF_FaderPult(State, FMain)),
      FVortan2Update(new TFVortan2Update(State, Dlg, FMain)),
      FAddBootDat(new TFAddBootDat(State, Dlg, FMain)), FHlpProgSig(new TFHlpProgSig(FMain)),
      Device(new DeviceCommands(*FMain, *VerifyAvr, *ProgAvr, *FReadAvr)) {
    QObject::connect(FMain->Kabelbelegung1, &QAction::triggered, FMain, [this] { Kabelbelegung1Click(); });
    QObject::connect(FMain->MHlpSig, &QAction::triggered, FMain, [this] { MHlpSigClick(); });
    QObject::connect(FMain->MI_Copyright, &QAction::triggered, FMain, [this] { MI_CopyrightClick(); });
    AddDmxCommands();
    QAction* Update = FMain->MenuItem2->addAction(QStringLiteral("VORTAN  update"));
    Update->setObjectName("MI_Vortan2Update");
    QObject::connect(Update, &QAction::triggered, FMain,
                     [this] { MI_Vortan2UpdateClick(*FMain, *FVortan2Update); });
    QAction* AddBoot = FMain->MI_Kesto->addAction(QStringLiteral("Bootloader-Daten anfuegen"));
    AddBoot->setObjectName("MiAddBootloaderData");
    QObject::connect(AddBoot, &QAction::triggered, FMain, [this] { MiAddBootloaderDataClick(); });
    for (int N = 1; N <= SLOT_COUNT; ++N)
        QObject::connect(FMain->AVRDatenfrTasteItems[N - 1], &QAction::triggered, FMain,
                         [this, N] { DatenInFlashSenden(N); });
    QObject::connect(FMain->Mi_LoadFileList, &QAction::triggered, FMain,
                     [this] { FMain->Mi_LoadFileListClick(); });
    QObject::connect(FMain->MI_DelProgFlash, &QAction::triggered, FMain, [this] { MI_DelProgFlashClick(); });
    QObject::connect(FMain->MemoryDumpanzeigen1, &QAction::triggered, FMain,
                     [this] { MemoryDumpanzeigen1Click(); });
}

AppWindows::~AppWindows() {
    delete FMain;
}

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

void AppWindows::MiAddBootloaderDataClick() {
    FAddBootDat->exec();
    FMain->RefreshInfo();
}

} // namespace vortan
