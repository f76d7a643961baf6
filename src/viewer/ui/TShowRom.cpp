#include "viewer/ui/TShowRom.h"

#include "config/Catalogue.h"
#include "ui/BoxCommand.h"
#include "ui/Shell.h"
#include "viewer/ShRom.h"
#include "viewer/ui/DumpView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vortan {
namespace {

QRadioButton* Radio(QWidget* Parent, const char* Name, const char* Caption) {
    auto* R = Named<QRadioButton>(Parent, Name);
    R->setText(QString::fromUtf8(Caption));
    return R;
}

} // namespace

TShowRom::TShowRom(Shell& Sh, QWidget* Parent) : RunDialog(Parent), Sh(Sh) {
    setObjectName("ShowRom");
    setWindowTitle(QStringLiteral("HEX-Dump"));
    setModal(true);
    resize(950, 600);

    RomWin = new DumpView(this);
    RomWin->setObjectName("RomWin");
    LAdr = new QLabel(QStringLiteral("High-Adr :"), this);
    LAdr->setObjectName("LAdr");
    SE_ADR = new QSpinBox(this);
    SE_ADR->setObjectName("SE_ADR");
    SE_ADR->setRange(0, 511);
    Btn_Einlesen = new QPushButton(QStringLiteral("Einlesen"), this);
    Btn_Einlesen->setObjectName("Btn_Einlesen");
    RB1 = Radio(this, "RB1", "CPU-Flash");
    RB2 = Radio(this, "RB2", "CPU-RAM");
    RB3 = Radio(this, "RB3", "VORTAN-Flash");
    RB4 = Radio(this, "RB4", "Eingelesene Datei");
    RB1->setChecked(true);
    BtnOk = new QPushButton(QStringLiteral("Beenden"), this);
    BtnOk->setObjectName("BtnOk");
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    BtnAbbrechen->setEnabled(false);
    PB_Dump = Named<QProgressBar>(this, "PB_Dump");
    PB_Dump->setTextVisible(false);
    Steps = BarProgress(PB_Dump, nullptr, &AbbruchFlg);

    auto* Controls = new QHBoxLayout;
    Controls->addWidget(LAdr);
    Controls->addWidget(SE_ADR);
    Controls->addWidget(Btn_Einlesen);
    for (QRadioButton* R : {RB1, RB2, RB3, RB4})
        Controls->addWidget(R);
    Controls->addStretch();
    Controls->addWidget(BtnAbbrechen);
    Controls->addWidget(BtnOk);
    auto* Lay = new QVBoxLayout(this);
    Lay->addWidget(RomWin, 1);
    Lay->addWidget(PB_Dump);
    Lay->addLayout(Controls);

    for (QRadioButton* R : {RB1, RB2, RB3, RB4})
        connect(R, &QRadioButton::toggled, this, [this](bool On) {
            if (On) RBChange();
        });
    connect(Btn_Einlesen, &QPushButton::clicked, this, &TShowRom::Btn_EinlesenClick);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TShowRom::BtnAbbrechenClick);
}

void TShowRom::showEvent(QShowEvent* E) {
    QDialog::showEvent(E);
    FormActivate();
}

void TShowRom::FormActivate() {
    ADR = 0;
    RB1->setChecked(true);
}

void TShowRom::RBChange() {
    LAdr->setText(RB3->isChecked() ? QStringLiteral("Sector-Nr.") : QStringLiteral("High-Adr"));
}

void TShowRom::Btn_EinlesenClick() {
    if (Running()) return;
    ADR = RB3->isChecked() ? SE_ADR->value() : SE_ADR->value() * 256;
    if (RB4->isChecked()) {
        ShowData(nullptr);
        return;
    }
    const Run R(*this);
    AbbruchFlg = false;
    Dumping(true);
    RunBoxCommand(Sh, [this](LinkSession& Link) { ShowData(&Link); },
                  {LinkSession::Identify::Yes, [this] { Error("Programmer nicht erkannt"); }});
    Dumping(false);
}

void TShowRom::Dumping(bool On) {
    for (QWidget* W : std::initializer_list<QWidget*>{SE_ADR, Btn_Einlesen, RB1, RB2, RB3, RB4, BtnOk})
        W->setEnabled(!On);
    BtnAbbrechen->setEnabled(On);
}

void TShowRom::ShowData(LinkSession* Link) {
    if (RB4->isChecked() || Link == nullptr)
        ShowFileData();
    else if (RB1->isChecked())
        ShowRom(*Link);
    else if (RB2->isChecked())
        ShowRam(*Link);
    else
        ShowFlash(*Link);
}

void TShowRom::Error(const char* Text) {
    Sh.Dlg().Message(this, MsgIcon::Error, QString::fromUtf8(Text));
}

void TShowRom::ShowRom(LinkSession& Link) {
    BoxDump D;
    {
        const BusyCursor Busy;
        D = vortan::ShowRom(Link, ADR, GetProzSizeInByte(Sh.State().Set.ProzTyp), Steps);
    }
    Show(std::move(D));
}

void TShowRom::ShowRam(LinkSession& Link) {
    Show(vortan::ShowRam(Link, ADR, Steps));
}

void TShowRom::ShowFlash(LinkSession& Link) {
    Show(vortan::ShowFlash(Link, ADR, Steps));
}

void TShowRom::Show(BoxDump D) {
    if (D.Replaced) RomWin->SetText(std::make_unique<DumpLines>(std::move(D.Text)));
    if (D.Cancelled)
        Sh.Dlg().Message(this, MsgIcon::Information, QString::fromUtf8(D.Error.c_str()));
    else if (!D.Error.empty())
        Error(D.Error.c_str());
}

void TShowRom::ShowFileData() {
    RomWin->SetText(std::make_unique<FileDump>(Sh.State().Mem, ADR));
}

} // namespace vortan
