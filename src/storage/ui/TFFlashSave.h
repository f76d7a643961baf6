#pragma once
// The progress window of the slot transfer and of the erase of all slots: not modal, no close
// box, a Cancel button whose request the running loop picks up between steps.

#include "app/AppState.h"
#include "app/Dialogs.h"
#include "protocol/Progress.h"

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vortan {

class TFFlashSave : public QDialog, public Progress {
    Q_OBJECT

  public:
    TFFlashSave(AppState& State, Dialogs& Dlg, QWidget* Parent = nullptr);

    void SetLanguage(int32_t Lang);
    void BtnAbbrechenClick() { AbbruchFlg = true; }
    // Shows the window, writes the image into slot FlNr (1..16), hides the window; true when
    // the box's check of the slot passed.
    bool SendDataInFlash(int32_t FlNr);
    void EraseDataInFlash();

    // Progress of the running operation.
    void Status(const std::string& Text, bool IsError) override;
    void Range(int32_t Min, int32_t Max) override;
    void Position(int32_t Pos) override;
    void ProcessEvents() override;
    bool CancelRequested() override { return AbbruchFlg; }

    bool AbbruchFlg = false;
    QFrame* Bevel1 = nullptr;
    QLabel* LDiP = nullptr;
    QProgressBar* SendBar = nullptr;
    QLabel* LStatus = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

  public slots:
    // Escape does not close the window: only Cancel stops the operation.
    void reject() override {}

  private:
    QString LKorr(const std::string& S) const;
    void Start(const std::string& Title, const std::string& Step);

    AppState& State;
    Dialogs& Dlg;
};

} // namespace vortan
