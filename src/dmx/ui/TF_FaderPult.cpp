#include "dmx/ui/TF_FaderPult.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

namespace vortan {

TF_FaderPult::TF_FaderPult(AppState& State, Dialogs& Dlg, QWidget* Parent)
    : QDialog(Parent), Desk(State.Set), State(State), Dlg(Dlg) {
    setObjectName("F_FaderPult");
    setWindowTitle(QStringLiteral("Fader-Pult"));
    BuildControls();

    DmxSendTimer = new QTimer(this);
    DmxSendTimer->setObjectName("DmxSendTimer");
    DmxSendTimer->setInterval(DMX_SEND_MS);
    connect(DmxSendTimer, &QTimer::timeout, this, &TF_FaderPult::DmxSendTimerTimer);
    for (int N = 1; N <= 2; ++N) {
        QTimer*& T = FaderToggleTi[static_cast<std::size_t>(N - 1)];
        T = new QTimer(this);
        T->setObjectName(QStringLiteral("FaderToggleTi%1").arg(N));
        connect(T, &QTimer::timeout, this, [this, N] { FaderToggleTimer(N); });
        SyncToggleTimer(N);
    }

    connect(TB_Blackout, &QPushButton::toggled, this, &TF_FaderPult::TB_BlackoutChange);
    connect(TB_Faden, &QPushButton::toggled, this, &TF_FaderPult::TB_FadenChange);
    for (int N = 1; N <= 2; ++N)
        connect(BtnFaderToggle[static_cast<std::size_t>(N - 1)], &QPushButton::clicked, this,
                [this, N] { BtnFaderToggleClick(N); });
    for (int N = 1; N <= QUICK_SCENE_COUNT; ++N) {
        connect(BtnQckLoad[static_cast<std::size_t>(N - 1)], &QPushButton::clicked, this,
                [this, N] { BtnQckLoadClick(N); });
        connect(BtnQckSave[static_cast<std::size_t>(N - 1)], &QPushButton::clicked, this,
                [this, N] { BtnQckSaveClick(N); });
    }
    connect(Btn_Exit, &QPushButton::clicked, this, &TF_FaderPult::Btn_ExitClick);

    // FormCreate
    State.Set.DmxStart = 0;
    resize(1068, 591);
}

void TF_FaderPult::ShowMod(LinkSession& Session) {
    Refused(Desk.OpenWorkScene(State.Folder.File(WORK_SCENE_FILE)));
    SE_DmxSA->setValue(State.Set.DmxStart + 1);
    SE_DmxBlOut->setValue(State.Set.BlackoutAdr);
    Desk.SC_DmxMirror(true);
    SetFaderPos(State.Set.DmxStart);
    ShowFaderVal(State.Set.DmxStart);
    {
        // Opening clears the button without putting back a value from an earlier blackout.
        const QSignalBlocker Quiet(TB_Blackout);
        TB_Blackout->setChecked(false);
    }
    Desk.OldBlackout = -1;
    Link = &Session;
    Link->Prog.DmxOnOff(true);
    DmxSendTimer->start();
    exec();
    Link = nullptr;
}

void TF_FaderPult::Btn_ExitClick() {
    Link->Prog.DmxOnOff(false);
    Desk.SaveWorkScene(State.Folder.File(WORK_SCENE_FILE));
    State.Set.BlackoutAdr = SE_DmxBlOut->value();
    State.Set.ToggleAdr1 = SE_DmxAdr1->value();
    State.Set.ToggleAdr2 = SE_DmxAdr2->value();
    State.Set.ToggleTime = SE_DmxToggleTime->value();
    DmxSendTimer->stop();
    QDialog::accept();
}

void TF_FaderPult::GetFaderPos(int32_t DmxBase) {
    for (int K = 0; K < FADER_COUNT; ++K)
        Desk.DmxAry[static_cast<std::size_t>(DmxBase + K)] =
            255 - SbDmx[static_cast<std::size_t>(K)]->value();
}

void TF_FaderPult::SetFaderPos(int32_t DmxBase) {
    for (int K = 0; K < FADER_COUNT; ++K)
        SbDmx[static_cast<std::size_t>(K)]->setValue(255 -
                                                     Desk.DmxAry[static_cast<std::size_t>(DmxBase + K)]);
}

void TF_FaderPult::ShowFaderVal(int32_t DmxBase) {
    if (DmxStartOld != DmxBase) {
        for (int K = 0; K < FADER_COUNT; ++K)
            L_DmxAdr[static_cast<std::size_t>(K)]->setText(QString::number(DmxBase + K + 1));
        DmxStartOld = DmxBase;
    }
    for (int K = 0; K < FADER_COUNT; ++K) {
        const auto I = static_cast<std::size_t>(DmxBase + K);
        if (Desk.DmxAry[I] != Desk.DmxMAry[I])
            L_DmxVal[static_cast<std::size_t>(K)]->setText(QString::number(Desk.DmxAry[I]));
    }
}

void TF_FaderPult::DmxSendTimerTimer() {
    if (Link == nullptr) return; // only while the console's command holds the link
    int32_t& DmxStart = State.Set.DmxStart;
    GetFaderPos(DmxStart);
    const int32_t B = SE_DmxSA->value() - 1;
    if (B != DmxStart) {
        DmxStart = B;
        SetFaderPos(B);
        Desk.SC_DmxMirror(true);
    }
    if (const auto Last = Desk.SendChanged(*Link)) {
        LDA->setText(QString::fromStdString(LdaText(Last->Value, Last->Index)));
        ShowFaderVal(DmxStart);
        Desk.SC_DmxMirror(false);
    }
    if (TB_Faden->isChecked()) {
        Desk.FadeStep(SE_DmxAdr1->value());
        SetFaderPos(DmxStart);
    }
}

void TF_FaderPult::TB_BlackoutChange() {
    Desk.Blackout(TB_Blackout->isChecked(), SE_DmxBlOut->value());
    SetFaderPos(State.Set.DmxStart);
}

void TF_FaderPult::TB_FadenChange() {
    Desk.FadenChange(SE_DmxToggleTime->value());
}

void TF_FaderPult::SyncToggleTimer(int N) {
    const UFaderPult::Toggle& Tg = Desk.Toggles[static_cast<std::size_t>(N - 1)];
    QTimer* T = FaderToggleTi[static_cast<std::size_t>(N - 1)];
    if (!Tg.TimerOn) {
        T->stop();
        return;
    }
    if (T->interval() != Tg.IntervalMs || !T->isActive()) T->start(Tg.IntervalMs);
}

void TF_FaderPult::BtnFaderToggleClick(int N) {
    Desk.FaderToggleClick(N, (N == 1 ? SE_DmxAdr1 : SE_DmxAdr2)->value());
    SyncToggleTimer(N);
    if (!Desk.Toggles[static_cast<std::size_t>(N - 1)].Run) SetFaderPos(State.Set.DmxStart);
}

void TF_FaderPult::FaderToggleTimer(int N) {
    if (Desk.FaderToggleTimer(N, (N == 1 ? SE_DmxAdr1 : SE_DmxAdr2)->value(), SE_DmxToggleTime->value()))
        SetFaderPos(State.Set.DmxStart);
    SyncToggleTimer(N);
}

void TF_FaderPult::Refused(const std::string& Text) {
    if (!Text.empty()) Dlg.Message(this, MsgIcon::Warning, QString::fromStdString(Text));
}

void TF_FaderPult::BtnQckLoadClick(int N) {
    Refused(Desk.LoadScene(State.Folder.File(QuickSceneFile(N))));
    Desk.SC_DmxMirror(true);
    SetFaderPos(State.Set.DmxStart);
}

void TF_FaderPult::BtnQckSaveClick(int N) {
    Desk.SaveDmxImage(State.Folder.File(QuickSceneFile(N)));
}

} // namespace vortan
