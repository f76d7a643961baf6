#pragma once
// Compares the target's flash with the image.

#include "app/AppState.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vortan {

class TVerifyAvr : public QDialog {
    Q_OBJECT

  public:
    TVerifyAvr(AppState& State, QWidget* Parent = nullptr);

    void StartVerifyClick();

    QLabel* LInfo = nullptr;
    QPushButton* StartVerify = nullptr;
    QProgressBar* VerifyBar = nullptr;
    QPushButton* BtnOK = nullptr;

  protected:
    void showEvent(QShowEvent* E) override;

  private:
    AppState& State;
};

} // namespace vortan
