#pragma once
// All windows of the program, created once in a fixed order with the main window first,
// and the main-menu handlers that show the other windows modally.

#include "app/AppState.h"
#include "app/Dialogs.h"

namespace vortan {

class TFMain;
class THelpProgKabel;
class TFCopyRight;
class TFHlpProgSig;
class TVerifyAvr;
class TProgAvr;
class TFReadAvr;
class DeviceCommands;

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
    THelpProgKabel* HelpProgKabel;
    TFCopyRight* FCopyRight;
    TFReadAvr* FReadAvr;
    TFHlpProgSig* FHlpProgSig;
    DeviceCommands* Device;

    void Kabelbelegung1Click();
    void MHlpSigClick();
    void MI_CopyrightClick();
};

} // namespace vortan
