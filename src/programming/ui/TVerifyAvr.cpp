#include "programming/ui/TVerifyAvr.h"

#include "programming/Verify.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vortan {

TVerifyAvr::TVerifyAvr(AppState& State, QWidget* Parent) : CompareForm(State, "VerifyAvr", Parent) {
    setWindowTitle(QStringLiteral("AVR mit Puffer vergleichen"));
    LInfo->setText(QStringLiteral("Noch nicht geprueft !!"));
    StartVerify->setText(QStringLiteral("Pruefen"));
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

void TVerifyAvr::Start(AvrJob& J, Progress& P) {
    const bool En = State.Set.Language == ENGLISH;
    InfoPlain(LInfo);
    LInfo->setText(QStringLiteral("Test  ...."));
    if (VerifyAvr(J, P).Done()) {
        LInfo->setText(En ? QStringLiteral("Data and buffer are equal !!!")
                          : QStringLiteral("Daten stimmen mit Puffer ueberein !!!"));
        return;
    }
    InfoRedBack(LInfo);
    LInfo->setText(En ? QStringLiteral("Compare error !!! (Lock-Bits ?!?!)")
                      : QStringLiteral("Fehler beim Vergleich !!! (Lock-Bits ?!?!)"));
}

} // namespace vortan
