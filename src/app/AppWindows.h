#pragma once
// The composition root: all windows of the program, created once in a fixed order with the
// main window first, and each feature's commands installed into the main window.

#include "session/AppState.h"
#include "ui/Dialogs.h"

namespace vortan {

class TFMain;
class TVerifyAvr;
class TProgAvr;
class TFReadAvr;
class DeviceCommands;
class THelpProgKabel;
class TFCopyRight;
class TFProgOverDMX;
class TF_FaderPult;
class TFVortan2Update;
class TFAddBootDat;
class TFHlpProgSig;
class TShowRom;
class TFFlashSave;

class AppWindows {
  public:
    AppWindows(AppState& State, Dialogs& Dlg);
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    // The other windows are children of the main window and go with it.
    TFMain* FMain;
    TVerifyAvr* VerifyAvr;
    TProgAvr* ProgAvr;
    TShowRom* ShowRom;
    THelpProgKabel* HelpProgKabel;
    TFFlashSave* FFlashSave;
    TFCopyRight* FCopyRight;
    TFProgOverDMX* FProgOverDMX;
    TFReadAvr* FReadAvr;
    TF_FaderPult* F_FaderPult;
    TFVortan2Update* FVortan2Update;
    TFAddBootDat* FAddBootDat;
    TFHlpProgSig* FHlpProgSig;
    DeviceCommands* Device;
};

} // namespace vortan
