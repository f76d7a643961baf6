#include "programming/ui/TProgAvr.h"

#include "config/Catalogue.h"
#include "config/PersistFiles.h"
#include "programming/Prog.h"
#include "programming/ProgRun.h"
#include "programming/ProgTexts.h"
#include "ui/Captions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vortan {
namespace {

constexpr CaptionText CAPTIONS[] = {
    {"ProgAvr", "AVR Programmieren", "Programming AVR"},
    {"Label3", "Datei-Name", "File name"},
    {"Label1", "Prozessor-Typ", "Processor-type"},
    {"Label10", "Speichergröße", "Size of memory"},
    {"Label2", "Anz.Datenbytes", "Size of data"},
    {"Label8", "Daten-Info", "Data-info"},
    {"CBReloadFile", "Datei neu laden", "Reload file"},
    {"ChErase", "Proz.löschen", "Erase proc."},
    {"ChVerify", "Daten prüfen", "Check data"},
    {"ChSetLock", "Proz.schützen", "Set lock bit"},
    {"ChReset", "Reset freigeben", "Reset release"},
    {"BtnProgCancel", "Prog. abbrechen", "Cancel progr."},
    {"BtnProgAvr", "Programmieren starten", "Start programming"},
    {"BtnRes", "Reset-Puls", "Reset-puls"},
    {"BtnResetOn", "AVR stoppen", "AVR deactivate"},
    {"BtnBeenden", "Beenden", "Exit"},
};

QCheckBox* Check(QWidget* Parent, const char* Name, bool Ticked) {
    auto* C = Named<QCheckBox>(Parent, Name);
    C->setChecked(Ticked);
    return C;
}

} // namespace

TProgAvr::TProgAvr(AppState& State, Dialogs& Dlg, QWidget* Parent)
    : RunDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), State(State), Dlg(Dlg) {
    setObjectName("ProgAvr");
    BuildForm();
    Steps = BarProgress(ProgBar, LInfo, &ProgEsc);
    SetLanguage(DEUTSCH);
}

int TProgAvr::Exec(LinkSession& Session) {
    Link = &Session;
    const int Result = exec();
    Link = nullptr;
    return Result;
}

QLabel* TProgAvr::AddRow(const char* CaptionName, const char* ValueName, int Row) {
    auto* Grid = static_cast<QGridLayout*>(layout()->itemAt(0)->layout());
    auto* Caption = new QLabel(this);
    Caption->setObjectName(CaptionName);
    auto* Value = new QLabel(this);
    Value->setObjectName(ValueName);
    Grid->addWidget(Caption, Row, 0);
    Grid->addWidget(Value, Row, 1);
    return Value;
}

void TProgAvr::BuildForm() {
    auto* Box = new QVBoxLayout(this);
    Box->addLayout(new QGridLayout);
    LSFName = AddRow("Label3", "LSFName", 0);
    LProz = AddRow("Label1", "LProz", 1);
    LProzSize = AddRow("Label10", "LProzSize", 2);
    LAnzData = AddRow("Label2", "LAnzData", 3);
    LSDataInfo = AddRow("Label8", "LSDataInfo", 4);

    auto* Checks = new QHBoxLayout;
    CBReloadFile = Check(this, "CBReloadFile", true);
    ChErase = Check(this, "ChErase", true);
    ChVerify = Check(this, "ChVerify", false);
    ChSetLock = Check(this, "ChSetLock", true);
    ChReset = Check(this, "ChReset", true);
    for (QCheckBox* C : {CBReloadFile, ChErase, ChVerify, ChSetLock, ChReset})
        Checks->addWidget(C);
    Box->addLayout(Checks);

    ProgBar = new QProgressBar(this);
    ProgBar->setObjectName("ProgBar");
    Box->addWidget(ProgBar);
    auto* InfoRow = new QHBoxLayout;
    InfoRow->addWidget(new QLabel(QStringLiteral("Info :"), this));
    LInfo = new QLabel(this);
    LInfo->setObjectName("LInfo");
    InfoRow->addWidget(LInfo, 1);
    Box->addLayout(InfoRow);

    BtnProgCancel = NewButton(this, "BtnProgCancel");
    BtnProgCancel->hide();
    BtnProgAvr = NewButton(this, "BtnProgAvr");
    BtnRes = NewButton(this, "BtnRes");
    BtnResetOn = NewButton(this, "BtnResetOn");
    BtnBeenden = NewButton(this, "BtnBeenden");
    auto* Buttons = new QHBoxLayout;
    for (QPushButton* B : {BtnProgCancel, BtnProgAvr, BtnRes, BtnResetOn, BtnBeenden})
        Buttons->addWidget(B);
    Box->addLayout(Buttons);

    connect(BtnProgAvr, &QPushButton::clicked, this, &TProgAvr::BtnProgAvrClick);
    connect(BtnProgCancel, &QPushButton::clicked, this, &TProgAvr::BtnProgCancelClick);
    connect(BtnRes, &QPushButton::clicked, this, &TProgAvr::BtnResClick);
    connect(BtnResetOn, &QPushButton::clicked, this, &TProgAvr::BtnResetOnClick);
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(560);
}

void TProgAvr::SetLanguage(int32_t Lang) {
    SetCaptions(*this, CAPTIONS, Lang);
}

QString TProgAvr::LKorr(const std::string& S) const {
    return QString::fromStdString(ProgLKorr(State.Set.Language, S));
}

void TProgAvr::showEvent(QShowEvent* E) {
    ShowAvrData();
    QDialog::showEvent(E);
}

void TProgAvr::ShowAvrData() {
    const Settings& S = State.Set;
    const DescriptorValues& D = State.Mem.Desc;
    LSFName->setText(ShortFileName(QString::fromStdString(S.AktFileName), PROG_PATH_CUT));
    QString Proz = QString::fromStdString(GetProzName(S.ProzTyp));
    if (S.ProzTyp == D.ProzNummer) Proz += QStringLiteral("  (FileInfo)");
    LProz->setText(Proz);
    LProzSize->setText(QString::number(GetProzSizeInByte(S.ProzTyp)) + QStringLiteral(" Bytes"));
    LAnzData->setText(QString::number(State.Mem.MemStopAdr) + QStringLiteral(" Bytes"));
    LSDataInfo->setText(QString::fromStdString(D.DataInfo));
    LInfo->clear();
    InfoPlain(LInfo);
    ProgBar->setValue(0);
}

void TProgAvr::BtnProgAvrClick() {
    if (Running() || Link == nullptr) return;
    // A partial image is no image unless the user says so.
    const int32_t Beyond = State.Mem.MemStopAdr + 1 - GetProzSizeInByte(State.Set.ProzTyp);
    if (GetProzSizeInByte(State.Set.ProzTyp) > 0 && Beyond > 0 &&
        !Dlg.Question(
            this, LKorr("Das Image ist größer als der Flash des Prozessors. Nur den Anfang programmieren?") +
                      QStringLiteral(" (") + QString::number(Beyond) + QStringLiteral(" ") +
                      LKorr("Bytes hinter dem Flash-Ende nicht programmiert") + QStringLiteral(")")))
        return;
    const Run R(*this);
    BtnProgAvr->setEnabled(false);
    ProgEsc = false;
    InfoPlain(LInfo);
    {
        const BusyCursor Busy;
        AvrJob J(*Link, State.Mem, State.Set, State.Folder);
        const ProgChoices C{CBReloadFile->isChecked(), ChErase->isChecked(), ChVerify->isChecked(),
                            ChSetLock->isChecked(), ChReset->isChecked()};
        RunProgAvr(J, C, *this);
        if (!J.HistoryWritten)
            Dlg.Message(this, MsgIcon::Warning,
                        QString::fromStdString(RecordNotWrittenText(State.Set.Language)));
        // The run has let the target go, or kept it, as the box asked: the next look at the box does the
        // same.
        Link->Target = C.Reset ? TargetAfterRun::Release : TargetAfterRun::Keep;
    }
    BtnProgAvr->setEnabled(true);
}

void TProgAvr::BtnResClick() {
    if (Running() || Link == nullptr) return;
    AvrJob J(*Link, State.Mem, State.Set, State.Folder);
    const BusyCursor Busy;
    if (!ResetTarget(J, TargetAfterRun::Release)) return;
    Link->Target = TargetAfterRun::Release;
    LInfo->setText(QStringLiteral("AVR --> Reset Puls !!!"));
}

void TProgAvr::BtnResetOnClick() {
    if (Running() || Link == nullptr) return;
    AvrJob J(*Link, State.Mem, State.Set, State.Folder);
    const BusyCursor Busy;
    if (!ResetTarget(J, TargetAfterRun::Keep)) return;
    Link->Target = TargetAfterRun::Keep;
    LInfo->setText(QStringLiteral("AVR --> gestoppt !!!"));
}

void TProgAvr::ShowCancel(bool Visible) {
    BtnProgCancel->setVisible(Visible);
}

void TProgAvr::ErrorBox(const std::string& Text) {
    Dlg.Message(this, MsgIcon::Error, QString::fromStdString(Text));
}

void TProgAvr::LoadFailed(const std::string& Msg) {
    InfoRedBack(LInfo);
    LInfo->setText(QString::fromStdString(Msg));
}

} // namespace vortan
