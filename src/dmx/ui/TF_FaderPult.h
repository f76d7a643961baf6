#pragma once
// The fader console: 24 faders over a movable window of DMX channels, blackout, two automatic
// toggles, a fade, four quick scenes and the working scene. The desk itself is UFaderPult;
// this window moves the faders and labels and runs the three timers.

#include "dmx/UFaderPult.h"
#include "session/AppState.h"
#include "ui/Dialogs.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

namespace vortan {

class TF_FaderPult : public QDialog {
    Q_OBJECT

  public:
    TF_FaderPult(AppState& State, Dialogs& Dlg, QWidget* Parent = nullptr);

    // Opens the console modally; the link must be open and the box identified.
    // Shows the console modally; its sends go over Link, which the caller holds throughout.
    void ShowMod(LinkSession& Link);
    void Btn_ExitClick();
    void GetFaderPos(int32_t DmxBase);
    void SetFaderPos(int32_t DmxBase);
    void ShowFaderVal(int32_t DmxBase);
    void DmxSendTimerTimer();
    void TB_BlackoutChange();
    void TB_FadenChange();
    void BtnFaderToggleClick(int N);
    void FaderToggleTimer(int N);
    void BtnQckLoadClick(int N);
    void BtnQckSaveClick(int N);

    UFaderPult Desk;

    std::array<QSlider*, FADER_COUNT> SbDmx{};
    std::array<QLabel*, FADER_COUNT> L_DmxAdr{};
    std::array<QLabel*, FADER_COUNT> L_DmxVal{};
    QSpinBox* SE_DmxSA = nullptr;
    QSpinBox* SE_DmxBlOut = nullptr;
    QPushButton* TB_Blackout = nullptr;
    QSpinBox* SE_DmxToggleTime = nullptr;
    QSpinBox* SE_DmxAdr1 = nullptr;
    QSpinBox* SE_DmxAdr2 = nullptr;
    std::array<QPushButton*, 2> BtnFaderToggle{};
    QPushButton* TB_Faden = nullptr;
    std::array<QPushButton*, QUICK_SCENE_COUNT> BtnQckLoad{};
    std::array<QPushButton*, QUICK_SCENE_COUNT> BtnQckSave{};
    QLabel* LDA = nullptr;
    QPushButton* Btn_Exit = nullptr;
    QTimer* DmxSendTimer = nullptr;
    std::array<QTimer*, 2> FaderToggleTi{};

    int32_t DmxStartOld = -2;

    // The close box and Escape leave the console the way Btn_Exit does.
    void reject() override { Btn_ExitClick(); }

  private:
    void BuildControls();
    void SyncToggleTimer(int N);
    // A scene file that is there and was not taken: says so.
    void Refused(const std::string& Text);

    AppState& State;
    Dialogs& Dlg;
    LinkSession* Link = nullptr;
};

} // namespace vortan
