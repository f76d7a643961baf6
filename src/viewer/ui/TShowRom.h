#pragma once
// The hex-dump viewer: target flash, box RAM, a sector of the box's storage or the loaded
// image, 16 bytes a line. German only; it reads and never changes a source.

#include "ui/WindowKit.h"

#include <cstdint>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vortan {

class DumpView;
class LinkSession;
class Shell;

class TShowRom : public RunDialog {
    Q_OBJECT

  public:
    TShowRom(Shell& Sh, QWidget* Parent = nullptr);

    void FormActivate();
    void Btn_EinlesenClick();
    void ShowData(LinkSession* Link);

    int32_t ADR = 0;
    DumpView* RomWin = nullptr;
    QLabel* LAdr = nullptr;
    QSpinBox* SE_ADR = nullptr;
    QPushButton* Btn_Einlesen = nullptr;
    QRadioButton* RB1 = nullptr;
    QRadioButton* RB2 = nullptr;
    QRadioButton* RB3 = nullptr;
    QRadioButton* RB4 = nullptr;
    QPushButton* BtnOk = nullptr;

  protected:
    void showEvent(QShowEvent* E) override;

  private:
    void RBChange();
    void ShowRom(LinkSession& Link);
    void ShowRam(LinkSession& Link);
    void ShowFlash(LinkSession& Link);
    void ShowFileData();
    void Error(const char* Text);

    Shell& Sh;
};

} // namespace vortan
