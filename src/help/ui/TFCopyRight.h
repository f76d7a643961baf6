#pragma once
// The About window: program version and maker.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace vortan {

class TFCopyRight : public QDialog {
    Q_OBJECT

  public:
    explicit TFCopyRight(QWidget* Parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* LCrVers = nullptr;
    QPushButton* BtnOk = nullptr;
};

} // namespace vortan
