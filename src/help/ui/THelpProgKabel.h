#pragma once
// Pin-out of the programming cable.

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

namespace vortan {

class THelpProgKabel : public QDialog {
    Q_OBJECT

  public:
    explicit THelpProgKabel(QWidget* Parent = nullptr);
    void SetLanguage(int32_t Lang);

    QLabel* Label1 = nullptr;
    QPushButton* BtnOk = nullptr;
};

} // namespace vortan
