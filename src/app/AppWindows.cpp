#include "app/AppWindows.h"

#include "app/TFMain.h"
#include "dmx/ui/DmxCommands.h"
#include "dmx/ui/TFProgOverDMX.h"
#include "dmx/ui/TF_FaderPult.h"
#include "help/ui/HelpCommands.h"
#include "help/ui/TFCopyRight.h"
#include "help/ui/TFHlpProgSig.h"
#include "help/ui/THelpProgKabel.h"
#include "patcher/ui/PatcherCommand.h"
#include "patcher/ui/TFAddBootDat.h"
#include "programming/ui/DeviceCommands.h"
#include "programming/ui/TFReadAvr.h"
#include "programming/ui/TProgAvr.h"
#include "programming/ui/TVerifyAvr.h"
#include "storage/ui/StorageCommands.h"
#include "storage/ui/TFFlashSave.h"
#include "ui/WindowKit.h"
#include "update/ui/TFVortan2Update.h"
#include "update/ui/Vortan2UpdateCommand.h"
#include "viewer/ui/TShowRom.h"
#include "viewer/ui/ViewerCommand.h"

namespace vortan {

AppWindows::AppWindows(AppState& State, Dialogs& Dlg)
    : FMain(new TFMain(State, Dlg)), VerifyAvr(new TVerifyAvr(State, FMain)),
      ProgAvr(new TProgAvr(State, Dlg, FMain)), ShowRom(new TShowRom(*FMain, FMain)),
      HelpProgKabel(new THelpProgKabel(FMain)), FFlashSave(new TFFlashSave(State, Dlg, FMain)),
      FCopyRight(new TFCopyRight(FMain)), FProgOverDMX(new TFProgOverDMX(State, Dlg, FMain)),
      FReadAvr(new TFReadAvr(State, FMain)), F_FaderPult(new TF_FaderPult(State, Dlg, FMain)),
      FVortan2Update(new TFVortan2Update(State, Dlg, FMain)),
      FAddBootDat(new TFAddBootDat(State, Dlg, FMain)), FHlpProgSig(new TFHlpProgSig(FMain)),
      Device(new DeviceCommands(*FMain, *VerifyAvr, *ProgAvr, *FReadAvr)) {
    InstallHelpCommands(*FMain, *HelpProgKabel, *FHlpProgSig, *FCopyRight);
    InstallDmxCommands(*FMain, *FProgOverDMX, *F_FaderPult);
    InstallVortan2Update(*FMain, *FVortan2Update);
    InstallPatcherCommand(*FMain, *FAddBootDat);
    InstallStorageCommands(*FMain, *FFlashSave);
    InstallViewerCommand(*FMain, *ShowRom);
    PlainTextLabels(*FMain);
}

AppWindows::~AppWindows() {
    delete FMain;
}

} // namespace vortan
