#include "programming/ui/TFReadAvr.h"

#include "programming/UReadAvr.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vortan {

TFReadAvr::TFReadAvr(AppState& State, QWidget* Parent) : CompareForm(State, "FReadAvr", Parent) {
    setWindowTitle(QStringLiteral("AVR  zuruecklesen"));
    LInfo->setText(QStringLiteral("Noch nicht eingelesen !!"));
    StartVerify->setText(QStringLiteral("Einlesen"));
}

void TFReadAvr::Start(AvrJob& J, Progress& P) {
    InfoPlain(LInfo);
    LInfo->setText(QStringLiteral("Einlesen läuft ...."));
    const RunEnd End = ReadAvr(J, P);
    if (End.Done()) {
        LInfo->setText(QStringLiteral("Alle Daten in Puffer eingelesen !!!"));
        return;
    }
    InfoRedBack(LInfo);
    LInfo->setText(QString::fromStdString(End.Message));
}

} // namespace vortan
