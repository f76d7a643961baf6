#include "dmx/ui/TFProgOverDMX.h"

#include "ui/Captions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace vortan {
namespace {

constexpr CaptionText CAPTIONS[] = {
    {"FProgOverDMX", "Prog. ueber DMX", "Prog. over DMX"},
    {"LFSTitel", "Dateiname", "File name"},
    {"CB_VProg", "Gleiche Vers.Nr. programmieren", "Programm the same Vers.Nr too"},
    {"BtnProgOvDmx", "Programmieren starten", "Start programming"},
    {"BtnCancelProgOvDmx", "Programmieren abbrechen", "Stop programming"},
    {"BtnBeenden", "Beenden", "Exit"},
};

} // namespace

TFProgOverDMX::TFProgOverDMX(AppState& State, Dialogs& Dlg, QWidget* Parent)
    : RunDialog(Parent), State(State), Dlg(Dlg) {
    setObjectName("FProgOverDMX");
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(16);
    F.setBold(true);
    setFont(F);

    LFSTitel = NewLabel(this, "LFSTitel", "Dateiname");
    LSFName = NewLabel(this, "LSFName", "");
    LVersTitel1 = NewLabel(this, "LVersTitel1", "Versions.Nr.");
    LVersNr = NewLabel(this, "LVersNr", "");
    CB_VProg = new QCheckBox(this);
    CB_VProg->setObjectName("CB_VProg");
    LVersTitel3 = NewLabel(this, "LVersTitel3", "Daten ");
    LProgDat = NewLabel(this, "LProgDat", "");
    ProgBar = NewBar(this, "ProgBar");
    LVersTitel2 = NewLabel(this, "LVersTitel2", "Prog.Buffer : ");
    PB_ProgBuffer = NewBar(this, "PB_ProgBuffer");
    LInfoTitel = NewLabel(this, "LInfoTitel", "Info :");
    LInfo = NewLabel(this, "LInfo", "");
    LInfo->setAutoFillBackground(true);
    BtnProgOvDmx = Named<QPushButton>(this, "BtnProgOvDmx");
    BtnCancelProgOvDmx = Named<QPushButton>(this, "BtnCancelProgOvDmx");
    BtnBeenden = Named<QPushButton>(this, "BtnBeenden");

    auto* Grid = new QGridLayout;
    const auto Row = [&](int R, QLabel* Title, const char* ColonName, QWidget* Value) {
        Grid->addWidget(Title, R, 0);
        Grid->addWidget(NewLabel(this, ColonName, ":"), R, 1);
        Grid->addWidget(Value, R, 2);
    };
    Row(0, LFSTitel, "Label6", LSFName);
    Row(1, LVersTitel1, "Label7", LVersNr);
    Grid->addWidget(CB_VProg, 2, 2);
    Row(3, LVersTitel3, "Label8", LProgDat);
    Grid->addWidget(ProgBar, 4, 0, 1, 3);
    Grid->addWidget(LVersTitel2, 5, 0);
    Grid->addWidget(PB_ProgBuffer, 5, 1, 1, 2);
    Grid->addWidget(LInfoTitel, 6, 0);
    Grid->addWidget(LInfo, 6, 1, 1, 2);
    Grid->setColumnStretch(2, 1);

    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(BtnProgOvDmx);
    Buttons->addWidget(BtnCancelProgOvDmx);
    Buttons->addStretch(1);
    Buttons->addWidget(BtnBeenden);

    auto* Box = new QVBoxLayout(this);
    Box->addLayout(Grid);
    Box->addStretch(1);
    Box->addLayout(Buttons);

    connect(BtnProgOvDmx, &QPushButton::clicked, this, &TFProgOverDMX::BtnProgOvDmxClick);
    connect(BtnCancelProgOvDmx, &QPushButton::clicked, this, &TFProgOverDMX::BtnCancelProgOvDmxClick);
    connect(BtnBeenden, &QPushButton::clicked, this, &TFProgOverDMX::BtnBeendenClick);
    Steps = BarProgress(ProgBar, LInfo, &ProgEscFlg);
    Steps.OnError = [this](const std::string& Text) {
        LInfo->setText(QString::fromStdString(Text));
        this->Dlg.Message(this, MsgIcon::Error, QString::fromStdString(Text));
    };
    SetLanguage(DEUTSCH);
    resize(753, 336);
}

int TFProgOverDMX::Exec(LinkSession& Session) {
    Link = &Session;
    const int Result = exec();
    Link = nullptr;
    return Result;
}

void TFProgOverDMX::SetLanguage(int32_t Lang) {
    SetCaptions(*this, CAPTIONS, Lang);
}

void TFProgOverDMX::showEvent(QShowEvent* E) {
    QDialog::showEvent(E);
    if (!E->spontaneous()) FormShow();
}

void TFProgOverDMX::ShowImage() {
    LVersNr->setText(QString::number(State.Mem.Desc.MainVersNr));
    LProgDat->setText(QString::number(State.Mem.MemStopAdr) + QStringLiteral(" Bytes"));
}

void TFProgOverDMX::FormShow() {
    LSFName->setText(ShortFileName(QString::fromStdString(State.Set.AktFileName), DMX_PATH_CUT));
    ShowImage();
    LInfo->clear();
    LInfo->setPalette(QPalette());
    ProgBar->setValue(0);
    BtnCancelProgOvDmx->setEnabled(false);
}

void TFProgOverDMX::BtnProgOvDmxClick() {
    if (Running() || Link == nullptr) return;
    const Run R(*this);
    BtnProgOvDmx->setEnabled(false);
    BtnCancelProgOvDmx->setEnabled(true);
    ProgEscFlg = false;
    LInfo->setPalette(QPalette());
    {
        const BusyCursor Busy;
        UProgOverDmx Job(*Link, State.Mem, State.Set);
        LastEnd = Job.Run(CB_VProg->isChecked(), *this);
    }
    BtnProgOvDmx->setEnabled(true);
    BtnCancelProgOvDmx->setEnabled(false);
}

void TFProgOverDMX::BufferLevel(int32_t Percent) {
    PB_ProgBuffer->setValue(std::clamp(Percent, 0, 100));
}

void TFProgOverDMX::ImageLoaded() {
    ShowImage();
}

} // namespace vortan
