#pragma once
// Service window that writes the control data for direct and remote programming (descriptor
// block and fuses) into an application image and saves the image over its file, in the format
// it was loaded in.
// German only.

#include "session/AppState.h"
#include "ui/Dialogs.h"

#include <QDialog>
#include <array>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vortan {

class TFAddBootDat : public QDialog {
    Q_OBJECT

  public:
    TFAddBootDat(AppState& State, Dialogs& Dlg, QWidget* Parent = nullptr);

    std::string AktAppName;
    int32_t AktAppFormat = 0; // the format AktAppName was loaded in
    bool BLN = true;

    QLabel* LAppFile = nullptr;
    QPushButton* BtnAppLaden = nullptr;
    QLabel* LAppLen = nullptr;
    QRadioButton* RB_DynBl = nullptr;
    QRadioButton* RB_StatBl = nullptr;
    std::array<QRadioButton*, 5> RB_BR{}; // RB_BR1 .. RB_BR5, index = baud-rate code
    QSpinBox* SE_GerTyp = nullptr;
    QSpinBox* SE_VersMaj = nullptr;
    QSpinBox* SE_VersMin = nullptr;
    QComboBox* CB_CPU_ID = nullptr;
    QLineEdit* EFL = nullptr;
    QLineEdit* EFH = nullptr;
    QLineEdit* EFE = nullptr;
    QSpinBox* SE_PLen = nullptr;
    QLabel* LPLenB = nullptr;
    QSpinBox* SE_PagePrgTi = nullptr;
    QSpinBox* SE_EraseTi = nullptr;
    QLineEdit* EFL1 = nullptr;
    QPushButton* BtnPatchAndSave = nullptr;
    QPushButton* BtnBeenden = nullptr;

    void BtnAppLadenClick();
    void BtnPatchAndSaveClick();

  protected:
    void showEvent(QShowEvent* E) override;

  private:
    void BuildControls();
    void FormActivate();
    void RefreshInfo();
    void ShBlnSpez();
    void ShFusePLen();
    void ShAppLen();
    void RB_DynBlChange();
    void RB_StatBlChange();
    void CB_CPU_IDChange();
    void SE_PLenChange();
    void CheckBaud(int32_t Code);
    int32_t CheckedBaud() const;
    void Error(const char* Text);

    AppState& State;
    Dialogs& Dlg;
    // The dynamic block moves up at most once per loaded image.
    bool Moved = false;
};

} // namespace vortan
