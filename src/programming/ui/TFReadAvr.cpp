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
    const int32_t End = ReadAvr(J, P);
    if (End == READ_COMPLETE) {
        LInfo->setText(QStringLiteral("Alle Daten in Puffer eingelesen !!!"));
        return;
    }
    InfoRedBack(LInfo);
    LInfo->setText(QString::fromStdString(ReadAvrFailure(End, State.Set.Language)));
}

} // namespace vortan
