#pragma once
// The window of the fixture programming over DMX: what will be sent, the start and stop
// buttons, and the progress of the run with the fill level of the box's tunnel buffer.

#include "dmx/UProgOverDmx.h"
#include "session/AppState.h"
#include "ui/Captions.h"
#include "ui/Dialogs.h"
#include "ui/WindowKit.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vortan {

class TFProgOverDMX : public RunDialog, private DmxProgress {
    Q_OBJECT

  public:
    TFProgOverDMX(AppState& State, Dialogs& Dlg, QWidget* Parent = nullptr);

    // Shows the window modally; its start button works on Link.
    int Exec(LinkSession& Link);

    void SetLanguage(int32_t Lang);

    void FormShow();
    void BtnProgOvDmxClick();
    void BtnCancelProgOvDmxClick() { ProgEscFlg = true; }
    void BtnBeendenClick() { accept(); }

    QLabel* LFSTitel = nullptr;
    QLabel* LSFName = nullptr;
    QLabel* LVersTitel1 = nullptr;
    QLabel* LVersNr = nullptr;
    QCheckBox* CB_VProg = nullptr;
    QLabel* LVersTitel3 = nullptr;
    QLabel* LProgDat = nullptr;
    QProgressBar* ProgBar = nullptr;
    QLabel* LVersTitel2 = nullptr;
    QProgressBar* PB_ProgBuffer = nullptr;
    QLabel* LInfoTitel = nullptr;
    QLabel* LInfo = nullptr;
    QPushButton* BtnProgOvDmx = nullptr;
    QPushButton* BtnCancelProgOvDmx = nullptr;
    QPushButton* BtnBeenden = nullptr;

    bool ProgEscFlg = false;
    // How the last run ended.
    DmxRunEnd LastEnd = DmxRunEnd::NotReady;

  protected:
    void showEvent(QShowEvent* E) override;

  private:
    void Status(const std::string& Text, bool IsError) override { Steps.Status(Text, IsError); }
    void Range(int32_t Min, int32_t Max) override { Steps.Range(Min, Max); }
    void Position(int32_t Pos) override { Steps.Position(Pos); }
    void ProcessEvents() override { Steps.ProcessEvents(); }
    bool CancelRequested() override { return Steps.CancelRequested(); }
    void BufferLevel(int32_t Percent) override;
    void ImageLoaded() override;

    void ShowImage();

    AppState& State;
    Dialogs& Dlg;
    LinkSession* Link = nullptr;
    BarProgress Steps{nullptr, nullptr};
};

// A long file name as the window shows it: its first 10 and last 36 characters.
inline constexpr PathCut DMX_PATH_CUT{40, "..\\..", 36};

} // namespace vortan
