#include "update/ui/TFVortan2Update.h"

#include "update/UVortan2Update.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vortan {

TFVortan2Update::TFVortan2Update(AppState& State, Dialogs& Dlg, QWidget* Parent)
    : RunDialog(Parent), State(State), Dlg(Dlg) {
    setObjectName("FVortan2Update");
    setWindowTitle(QStringLiteral("Vortan  UpDate - Info"));
    setModal(true);

    L_Info = Named<QLabel>(this, "L_Info");
    L_Info->setAlignment(Qt::AlignCenter);
    QFont F = L_Info->font();
    F.setBold(true);
    L_Info->setFont(F);

    PB_Prog = Named<QProgressBar>(this, "PB_Prog");
    PB_Prog->setTextVisible(false);
    PB_Prog->hide();

    auto* Box = new QVBoxLayout(this);
    Box->addWidget(L_Info);
    Box->addWidget(PB_Prog);
    setFixedSize(538, 103);
    Steps = BarProgress(PB_Prog, L_Info);
    // The window has no error colour: a failed step shows as any other.
    Steps.OnError = [this](const std::string& Text) { L_Info->setText(QString::fromStdString(Text)); };
}

void TFVortan2Update::ProgAvrOverBL(LinkSession& Link) {
    const Run R(*this);
    PB_Prog->hide();
    show();
    Link.Reopen();
    Vortan2Update Upd(Link, State.Mem, State.Set.Language, *this);
    PrgStatus = Upd.ProgVortan2();
    if (PrgStatus > 0)
        Dlg.Message(this, MsgIcon::None,
                    QString::fromStdString(UpdateResultText(PrgStatus, State.Set.Language)));
    hide();
}

void TFVortan2Update::Range(int32_t Min, int32_t Max) {
    Steps.Range(Min, Max);
    PB_Prog->show();
}

} // namespace vortan
