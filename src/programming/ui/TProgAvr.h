#pragma once
// The programming window: target data, the run's choices, progress and outcome.

#include "programming/AvrJob.h"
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

class TProgAvr : public RunDialog, private ProgView {
    Q_OBJECT

  public:
    TProgAvr(AppState& State, Dialogs& Dlg, QWidget* Parent = nullptr);

    // Shows the window modally; its buttons work on Link.
    int Exec(LinkSession& Link);

    void SetLanguage(int32_t Lang);
    void ShowAvrData() override;
    QString LKorr(const std::string& S) const;

    void BtnProgAvrClick();
    void BtnProgCancelClick() { ProgEsc = true; }
    void BtnResClick();
    void BtnResetOnClick();

    QLabel* LSFName = nullptr;
    QLabel* LProz = nullptr;
    QLabel* LProzSize = nullptr;
    QLabel* LAnzData = nullptr;
    QLabel* LSDataInfo = nullptr;
    QCheckBox* CBReloadFile = nullptr;
    QCheckBox* ChErase = nullptr;
    QCheckBox* ChVerify = nullptr;
    QCheckBox* ChSetLock = nullptr;
    QCheckBox* ChReset = nullptr;
    QProgressBar* ProgBar = nullptr;
    QLabel* LInfo = nullptr;
    QPushButton* BtnProgCancel = nullptr;
    QPushButton* BtnProgAvr = nullptr;
    QPushButton* BtnRes = nullptr;
    QPushButton* BtnResetOn = nullptr;
    QPushButton* BtnBeenden = nullptr;

    // Set by the cancel button, read by the running write.
    bool ProgEsc = false;

  protected:
    void showEvent(QShowEvent* E) override;

  private:
    void BuildForm();
    QLabel* AddRow(const char* CaptionName, const char* ValueName, int Row);

    // The run's view of this window.
    void Status(const std::string& Text, bool IsError) override { Steps.Status(Text, IsError); }
    void Range(int32_t Min, int32_t Max) override { Steps.Range(Min, Max); }
    void Position(int32_t Pos) override { Steps.Position(Pos); }
    void ProcessEvents() override { Steps.ProcessEvents(); }
    bool CancelRequested() override { return Steps.CancelRequested(); }
    void ShowCancel(bool Visible) override;
    void ErrorBox(const std::string& Text) override;
    void LoadFailed(const std::string& Msg) override;

    AppState& State;
    Dialogs& Dlg;
    LinkSession* Link = nullptr;
    BarProgress Steps{nullptr, nullptr};
};

// A file name that fits the window: longer than 30 characters, its first 10, "..\..",
// and its last 26.
inline constexpr PathCut PROG_PATH_CUT{30, "..\\..", 26};

} // namespace vortan
