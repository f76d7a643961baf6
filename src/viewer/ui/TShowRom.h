#pragma once
// The hex-dump viewer: target flash, box RAM, a sector of the box's storage or the loaded
// image, 16 bytes a line. German only; it reads and never changes a source. A dump from the box
// lets events run after every line; only its cancel button acts meanwhile.

#include "ui/WindowKit.h"

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vortan {

class DumpView;
class LinkSession;
class Shell;
struct BoxDump;

class TShowRom : public RunDialog {
    Q_OBJECT

  public:
    TShowRom(Shell& Sh, QWidget* Parent = nullptr);

    void FormActivate();
    void Btn_EinlesenClick();
    void BtnAbbrechenClick() { AbbruchFlg = true; }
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
    QPushButton* BtnAbbrechen = nullptr;
    QProgressBar* PB_Dump = nullptr;

  protected:
    void showEvent(QShowEvent* E) override;

  private:
    void RBChange();
    void ShowRom(LinkSession& Link);
    void ShowRam(LinkSession& Link);
    void ShowFlash(LinkSession& Link);
    void ShowFileData();
    void Show(BoxDump D);
    void Error(const char* Text);
    // Every control but the cancel button waits while a dump runs.
    void Dumping(bool On);

    Shell& Sh;
    bool AbbruchFlg = false;
    BarProgress Steps{nullptr, nullptr};
};

} // namespace vortan
