#include "programming/ui/TFReadAvr.h"

#include "programming/UReadAvr.h"
#include "programming/ui/CompareForm.h"
#include "programming/ui/InfoLine.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vortan {

TFReadAvr::TFReadAvr(AppState& State, QWidget* Parent) : QDialog(Parent), State(State) {
    setObjectName("FReadAvr");
    setWindowTitle(QStringLiteral("AVR  zuruecklesen"));
    BuildCompareForm(*this, LInfo, StartVerify, VerifyBar, BtnOK);
    LInfo->setText(QStringLiteral("Noch nicht eingelesen !!"));
    StartVerify->setText(QStringLiteral("Einlesen"));
    connect(StartVerify, &QPushButton::clicked, this, &TFReadAvr::StartVerifyClick);
}

void TFReadAvr::StartVerifyClick() {
    InfoPlain(LInfo);
    LInfo->setText(QStringLiteral("Einlesen läuft ...."));
    if (const std::string Refusal = UnknownPartRefusal(State.Set); !Refusal.empty()) {
        InfoRedBack(LInfo);
        LInfo->setText(QString::fromStdString(Refusal));
        return;
    }
    BarProgress P(VerifyBar, LInfo);
    AvrJob J = JobOf(State);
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
