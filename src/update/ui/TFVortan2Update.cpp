#include "update/ui/TFVortan2Update.h"

#include "update/UVortan2Update.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vortan {

TFVortan2Update::TFVortan2Update(AppState& State, Dialogs& Dlg, QWidget* Parent)
    : QDialog(Parent), State(State), Dlg(Dlg) {
    setObjectName("FVortan2Update");
    setWindowTitle(QStringLiteral("Vortan  UpDate - Info"));
    setModal(false);

    L_Info = new QLabel(this);
    L_Info->setObjectName("L_Info");
    L_Info->setAlignment(Qt::AlignCenter);
    QFont F = L_Info->font();
    F.setBold(true);
    L_Info->setFont(F);

    PB_Prog = new QProgressBar(this);
    PB_Prog->setObjectName("PB_Prog");
    PB_Prog->setTextVisible(false);
    PB_Prog->hide();

    auto* Box = new QVBoxLayout(this);
    Box->addWidget(L_Info);
    Box->addWidget(PB_Prog);
    setFixedSize(538, 103);
}

void TFVortan2Update::WriteStarts() {
    PB_Prog->hide();
    show();
}

void TFVortan2Update::WriteEnded(int32_t Code) {
    PrgStatus = Code;
    if (PrgStatus > 0)
        Dlg.Message(this, MsgIcon::None,
                    QString::fromStdString(UpdateResultText(PrgStatus, State.Set.Language)));
    hide();
}

void TFVortan2Update::Status(const std::string& Text, bool) {
    L_Info->setText(QString::fromStdString(Text));
}

void TFVortan2Update::Range(int32_t Min, int32_t Max) {
    PB_Prog->setRange(Min, Max);
    PB_Prog->show();
}

void TFVortan2Update::Position(int32_t Pos) {
    PB_Prog->setValue(std::min(Pos, PB_Prog->maximum()));
}

void TFVortan2Update::ProcessEvents() {
    QCoreApplication::processEvents();
}

} // namespace vortan
