#pragma once
// Layout of the firmware descriptor block, for people who build images for the box.

#include <QDialog>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vortan {

class TFHlpProgSig : public QDialog {
    Q_OBJECT

  public:
    explicit TFHlpProgSig(QWidget* Parent = nullptr);
    void SetLanguage(int32_t Lang);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* MSigDesc = nullptr;
    QPushButton* BtnExit = nullptr;
};

} // namespace vortan
