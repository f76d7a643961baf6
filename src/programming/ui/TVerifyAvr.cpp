#include "programming/ui/TVerifyAvr.h"

#include "programming/Verify.h"
#include "programming/ui/CompareForm.h"
#include "programming/ui/InfoLine.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vortan {

TVerifyAvr::TVerifyAvr(AppState& State, QWidget* Parent) : QDialog(Parent), State(State) {
    setObjectName("VerifyAvr");
    setWindowTitle(QStringLiteral("AVR mit Puffer vergleichen"));
    BuildCompareForm(*this, LInfo, StartVerify, VerifyBar, BtnOK);
    LInfo->setText(QStringLiteral("Noch nicht geprueft !!"));
    StartVerify->setText(QStringLiteral("Pruefen"));
    connect(StartVerify, &QPushButton::clicked, this, &TVerifyAvr::StartVerifyClick);
}

void TVerifyAvr::showEvent(QShowEvent* E) {
    const bool En = State.Set.Language == ENGLISH;
    VerifyBar->setValue(0);
    InfoPlain(LInfo);
    LInfo->setText(En ? QStringLiteral("AVR not checked --> click check")
                      : QStringLiteral("AVR noch nicht geprueft --> Pruefen anklicken"));
    StartVerify->setText(En ? QStringLiteral("Check") : QStringLiteral("Pruefen"));
    QDialog::showEvent(E);
}

void TVerifyAvr::StartVerifyClick() {
    const bool En = State.Set.Language == ENGLISH;
    InfoPlain(LInfo);
    LInfo->setText(QStringLiteral("Test  ...."));
    if (const std::string Refusal = UnknownPartRefusal(State.Set); !Refusal.empty()) {
        InfoRedBack(LInfo);
        LInfo->setText(QString::fromStdString(Refusal));
        return;
    }
    BarProgress P(VerifyBar, LInfo);
    AvrJob J = JobOf(State);
    if (VerifyAvr(J, P)) {
        LInfo->setText(En ? QStringLiteral("Data and buffer are equal !!!")
                          : QStringLiteral("Daten stimmen mit Puffer ueberein !!!"));
        return;
    }
    InfoRedBack(LInfo);
    LInfo->setText(En ? QStringLiteral("Compare error !!! (Lock-Bits ?!?!)")
                      : QStringLiteral("Fehler beim Vergleich !!! (Lock-Bits ?!?!)"));
}

} // namespace vortan
