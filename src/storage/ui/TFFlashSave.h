#pragma once
// The progress window of the slot transfer and of the erase of all slots: no close box, a
// Cancel button whose request the running loop picks up between steps. It is modal while it
// shows, so nothing else in the application reacts during a run.

#include "session/AppState.h"
#include "ui/Dialogs.h"
#include "ui/WindowKit.h"

#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vortan {

class LinkSession;

class TFFlashSave : public RunDialog {
    Q_OBJECT

  public:
    TFFlashSave(AppState& State, Dialogs& Dlg, QWidget* Parent = nullptr);

    void SetLanguage(int32_t Lang);
    void BtnAbbrechenClick() { AbbruchFlg = true; }
    // Shows the window with its (German) title and first step, for one run.
    void Start(const std::string& Title, const std::string& Step);
    void Finish();
    // Erases all 16 slots on Link with the window showing.
    void EraseDataInFlash(LinkSession& Link);

    bool AbbruchFlg = false;
    QFrame* Bevel1 = nullptr;
    QLabel* LDiP = nullptr;
    QProgressBar* SendBar = nullptr;
    QLabel* LStatus = nullptr;
    QPushButton* BtnAbbrechen = nullptr;
    // The running operation's progress: steps, bar, Cancel; errors in a message box.
    BarProgress Steps;

  public slots:
    // Escape does not close the window: only Cancel stops the operation.
    void reject() override {}

  private:
    QString LKorr(const std::string& S) const;

    AppState& State;
    Dialogs& Dlg;
    // The run between Start and Finish.
    std::unique_ptr<Run> Current;
};

} // namespace vortan
