// Controls of the bootloader-data patcher with their design texts and ranges.
#include "patcher/BootData.h"
#include "patcher/ui/TFAddBootDat.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vortan {
namespace {

template <typename W> W* Named(W* Widget, const char* Name) {
    Widget->setObjectName(Name);
    return Widget;
}

QSpinBox* Spin(QWidget* Parent, const char* Name, int Value, const char* Hint) {
    auto* S = Named(new QSpinBox(Parent), Name);
    S->setRange(0, 255);
    S->setValue(Value);
    if (Hint) S->setToolTip(QString::fromUtf8(Hint));
    return S;
}

} // namespace

void TFAddBootDat::BuildControls() {
    LAppFile = Named(new QLabel(this), "LAppFile");
    BtnAppLaden = Named(new QPushButton(QStringLiteral("Applikation laden"), this), "BtnAppLaden");
    LAppLen = Named(new QLabel(this), "LAppLen");

    auto* BlGroup =
        Named(new QGroupBox(QStringLiteral(" Ziel-Bootloader auswaehlen"), this), "GB_Bootloader");
    RB_DynBl = Named(new QRadioButton(QStringLiteral("Dynamischer Bootloader"), BlGroup), "RB_DynBl");
    RB_StatBl = Named(new QRadioButton(QStringLiteral("Statischer Bootloader  (ALT)"), BlGroup), "RB_StatBl");
    RB_DynBl->setChecked(true);
    auto* BlBox = new QVBoxLayout(BlGroup);
    BlBox->addWidget(RB_DynBl);
    BlBox->addWidget(RB_StatBl);

    auto* BaudGroup = Named(new QGroupBox(QStringLiteral("  Baudrate einstellen "), this), "GB_Baudrate");
    auto* BaudBox = new QVBoxLayout(BaudGroup);
    const char* const BAUD_TEXTS[] = {"  9600 Baud", "  19200 Baud", "  38400 Baud", "  57600 Baud",
                                      "  115200 Baud"};
    for (std::size_t I = 0; I < RB_BR.size(); ++I) {
        RB_BR[I] = new QRadioButton(QString::fromUtf8(BAUD_TEXTS[I]), BaudGroup);
        RB_BR[I]->setObjectName(QStringLiteral("RB_BR%1").arg(I + 1));
        BaudBox->addWidget(RB_BR[I]);
    }
    RB_BR[0]->setChecked(true);

    SE_GerTyp = Spin(this, "SE_GerTyp", 1, "0..255");
    SE_VersMaj = Spin(this, "SE_VersMaj", 1, "0..255");
    SE_VersMin = Spin(this, "SE_VersMin", 0, "0..255");
    CB_CPU_ID = Named(new QComboBox(this), "CB_CPU_ID");
    for (const CpuChoice& C : CpuNrAry)
        CB_CPU_ID->addItem(QString::fromUtf8(C.Entry));
    CB_CPU_ID->setCurrentIndex(0);
    EFL = Named(new QLineEdit(this), "EFL");
    EFH = Named(new QLineEdit(this), "EFH");
    EFE = Named(new QLineEdit(this), "EFE");
    SE_PLen = Spin(this, "SE_PLen", 0, nullptr);
    LPLenB = Named(new QLabel(this), "LPLenB");
    SE_PagePrgTi = Spin(this, "SE_PagePrgTi", 0, nullptr);
    SE_EraseTi = Spin(this, "SE_EraseTi", 0, nullptr);
    EFL1 = Named(new QLineEdit(this), "EFL1");
    EFL1->setMaxLength(255);
    BtnPatchAndSave =
        Named(new QPushButton(QStringLiteral("Patchen und Speichern"), this), "BtnPatchAndSave");
    BtnBeenden = Named(new QPushButton(QStringLiteral("Beenden"), this), "BtnBeenden");

    auto* Grid = new QGridLayout;
    int Row = 0;
    auto AddRow = [&](const char* Caption, std::initializer_list<QWidget*> Fields) {
        Grid->addWidget(new QLabel(QString::fromUtf8(Caption) + QStringLiteral(" : "), this), Row, 0);
        auto* Line = new QHBoxLayout;
        for (QWidget* F : Fields)
            Line->addWidget(F);
        Line->addStretch();
        Grid->addLayout(Line, Row++, 1);
    };
    AddRow("Applikation", {LAppFile, BtnAppLaden});
    AddRow("Speicherbedarf", {LAppLen});
    Grid->addWidget(BlGroup, Row, 0);
    Grid->addWidget(BaudGroup, Row++, 1);
    AddRow("Geräte-Typ", {SE_GerTyp});
    AddRow("Version major", {SE_VersMaj});
    AddRow("Version minor", {SE_VersMin});
    AddRow("CPU-ID", {CB_CPU_ID});
    AddRow("Fuses  L/H/E", {EFL, EFH, EFE});
    AddRow("Page-Laenge", {SE_PLen, LPLenB});
    AddRow("Prog.-Dauer", {SE_PagePrgTi, new QLabel(QStringLiteral("ms"), this)});
    AddRow("Erase-Dauer", {SE_EraseTi, new QLabel(QStringLiteral("s"), this)});
    AddRow("Prog.Bezeichnung", {EFL1});

    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(BtnPatchAndSave);
    Buttons->addStretch();
    Buttons->addWidget(BtnBeenden);
    auto* Outer = new QVBoxLayout(this);
    Outer->addLayout(Grid);
    Outer->addLayout(Buttons);
}

} // namespace vortan
