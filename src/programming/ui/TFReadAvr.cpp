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
    const int32_t Missing = ReadAvr(J, P);
    if (Missing < 0) {
        LInfo->setText(QStringLiteral("Alle Daten in Puffer eingelesen !!!"));
        return;
    }
    InfoRedBack(LInfo);
    const QString Adr = QStringLiteral("%1").arg(Missing, 4, 16, QLatin1Char('0')).toUpper();
    LInfo->setText(
        State.Set.Language == ENGLISH
            ? QStringLiteral("No answer at address %1h --> read stopped !!!").arg(Adr)
            : QStringLiteral("Keine Antwort bei Adresse %1h --> Einlesen abgebrochen !!!").arg(Adr));
}

} // namespace vortan
