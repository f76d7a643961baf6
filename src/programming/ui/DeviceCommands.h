#pragma once
// The main menu's device commands: port choice, connection test, and the "Prog./Lesen" menu
// with erase, program, compare, lock bits and read back. Each runs in the frame of a box
// command and does its work directly or through its window.

#include "programming/Prog.h"
#include "programming/TargetCommands.h"

#include <QObject>
#include <cstdint>

class QAction;

namespace vortan {

class Shell;
class TProgAvr;
class TVerifyAvr;
class TFReadAvr;

class DeviceCommands : public QObject {
    Q_OBJECT

  public:
    // Hangs its items into the main window's menus.
    DeviceCommands(Shell& Sh, TVerifyAvr& VerifyAvr, TProgAvr& ProgAvr, TFReadAvr& FReadAvr);

    void SetComPrt(int32_t Nr);
    void Verbindungprfen1Click();
    void Prozessorlschen1Click();
    void LockBitssetzten1Click();
    void Programmieren2Click();
    void Prfen1Click();
    void Einlesen1Click();

    QAction* Verbindungprfen1 = nullptr;
    QAction* Prozessorlschen1 = nullptr;
    QAction* Programmieren2 = nullptr;
    QAction* Prfen1 = nullptr;
    QAction* LockBitssetzten1 = nullptr;
    QAction* Einlesen1 = nullptr;

  private:
    // The no-data box when the image holds fewer than MIN_DATA_ADR addresses.
    bool RefuseEmptyImage();
    void Inform(const char* German);

    Shell& Sh;
    TVerifyAvr& VerifyAvr;
    TProgAvr& ProgAvr;
    TFReadAvr& FReadAvr;
};

} // namespace vortan
