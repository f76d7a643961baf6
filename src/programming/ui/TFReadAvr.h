#pragma once
// Reads the target's flash into the image.

#include "app/AppState.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vortan {

class TFReadAvr : public QDialog {
    Q_OBJECT

  public:
    TFReadAvr(AppState& State, QWidget* Parent = nullptr);

    void StartVerifyClick();

    QLabel* LInfo = nullptr;
    QPushButton* StartVerify = nullptr;
    QProgressBar* VerifyBar = nullptr;
    QPushButton* BtnOK = nullptr;

  private:
    AppState& State;
};

} // namespace vortan
