#include "patcher/ui/TFAddBootDat.h"

#include "config/Catalogue.h"
#include "formats/RWFiles.h"
#include "patcher/BootData.h"
#include "ui/Captions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace vortan {
namespace {

const QString ALL_FILES = QStringLiteral("All Files (*)");
const QString NO_FUSE = QStringLiteral("---");

} // namespace

TFAddBootDat::TFAddBootDat(AppState& State, Dialogs& Dlg, QWidget* Parent)
    : QDialog(Parent), State(State), Dlg(Dlg) {
    setObjectName("FAddBootDat");
    setWindowTitle(QStringLiteral("Steuerdaten fuer Direkt- und Fernprogrammierung einfügen"));
    BuildControls();
    // User actions only: the handlers set these controls themselves.
    connect(BtnAppLaden, &QPushButton::clicked, this, &TFAddBootDat::BtnAppLadenClick);
    connect(BtnPatchAndSave, &QPushButton::clicked, this, &TFAddBootDat::BtnPatchAndSaveClick);
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::accept);
    connect(RB_DynBl, &QRadioButton::clicked, this, &TFAddBootDat::RB_DynBlChange);
    connect(RB_StatBl, &QRadioButton::clicked, this, &TFAddBootDat::RB_StatBlChange);
    connect(CB_CPU_ID, &QComboBox::activated, this, &TFAddBootDat::CB_CPU_IDChange);
    connect(SE_PLen, &QSpinBox::valueChanged, this, &TFAddBootDat::SE_PLenChange);
}

// Once per showing; a message box closing over the window must not clear the loaded image.
void TFAddBootDat::showEvent(QShowEvent* E) {
    QDialog::showEvent(E);
    FormActivate();
}

void TFAddBootDat::FormActivate() {
    AktAppName.clear();
    Moved = false;
    State.Mem.ClearMem();
    RefreshInfo();
}

void TFAddBootDat::RefreshInfo() {
    LAppFile->setText(ShortFileName(QString::fromStdString(AktAppName)));
    LAppLen->setText(QString::number(State.Mem.MemStopAdr));
}

void TFAddBootDat::Error(const char* Text) {
    Dlg.Message(this, MsgIcon::Error, QString::fromUtf8(Text));
}

void TFAddBootDat::CheckBaud(int32_t Code) {
    RB_BR[Code >= 1 && Code < BAUD_CODES ? static_cast<std::size_t>(Code) : 0]->setChecked(true);
}

int32_t TFAddBootDat::CheckedBaud() const {
    for (std::size_t I = 0; I < RB_BR.size(); ++I)
        if (RB_BR[I]->isChecked()) return static_cast<int32_t>(I);
    return 0;
}

void TFAddBootDat::BtnAppLadenClick() {
    const auto Path = Dlg.OpenFileName(this, QString::fromStdString(State.Set.AktFilePath), ALL_FILES);
    if (!Path) {
        RefreshInfo();
        return;
    }
    AktAppName = Path->toStdString();
    AktAppFormat = State.Set.FileFormat;
    const std::string Result = LoadFile(State.Mem, AktAppName, AktAppFormat, State.Set.Language);
    if (!Result.empty()) {
        Dlg.Message(this, MsgIcon::None, QString::fromStdString(Result));
        return;
    }
    DescriptorValues& D = State.Mem.Desc;
    if (D.SigTyp != 7) {
        Error("Sgnatur alt --> Bitte auf $A55507 wechseln");
        return;
    }
    Moved = false;
    BLN = TakeLoadedDescriptor(D);
    if (BLN) {
        RB_DynBl->setChecked(true);
        CheckBaud(D.AppBaudRate);
    } else {
        RB_StatBl->setChecked(true);
        RB_BR[0]->setChecked(true);
    }
    CB_CPU_ID->setCurrentIndex(CpuIndexOf(D.AppCpuNr));
    ShFusePLen();
    SE_PLen->setValue(D.AppPageLen);
    SE_GerTyp->setValue(D.GTypNr);
    EFL1->setText(QString::fromStdString(D.FileInfo));
    ShBlnSpez();
    RefreshInfo();
}

void TFAddBootDat::RB_DynBlChange() {
    BLN = true;
    ShBlnSpez();
    ShFusePLen();
}

void TFAddBootDat::RB_StatBlChange() {
    BLN = false;
    ShBlnSpez();
    ShFusePLen();
}

void TFAddBootDat::ShBlnSpez() {
    DescriptorValues& D = State.Mem.Desc;
    SE_VersMaj->setValue(D.AppVersNr);
    for (std::size_t I = 1; I < RB_BR.size(); ++I)
        RB_BR[I]->setEnabled(BLN);
    if (BLN) {
        SE_VersMin->setEnabled(true);
        SE_VersMin->setValue(D.AppVersMin);
        if (D.AppBaudRate < 1 || D.AppBaudRate >= BAUD_CODES) D.AppBaudRate = 0;
        CheckBaud(D.AppBaudRate);
        // A catalogue processor's page length comes from the catalogue and stays fixed.
        SE_PLen->setEnabled(IsGenericCpu(D.AppCpuNr));
    } else {
        SE_VersMin->setValue(0);
        SE_VersMin->setEnabled(false);
        RB_BR[0]->setChecked(true);
        D.AppBaudRate = 0;
    }
    ShAppLen();
    QCoreApplication::processEvents();
}

void TFAddBootDat::ShFusePLen() {
    DescriptorValues& D = State.Mem.Desc;
    QLineEdit* const Fuses[] = {EFL, EFH, EFE};
    const bool Avr = IsCatalogueCpu(D.AppCpuNr);
    const int32_t FuseValues[] = {D.ProzFuseL, D.ProzFuseH, D.ProzFuseE};
    for (std::size_t I = 0; I < 3; ++I) {
        Fuses[I]->setEnabled(Avr);
        Fuses[I]->setText(Avr ? QString::fromStdString(FuseText(FuseValues[I])) : NO_FUSE);
    }
    if (Avr) {
        D.AppPageLen = AvrPageLenByte(GetProzPageByte(D.AppCpuNr));
        SE_PLen->setEnabled(false);
        SE_PLen->setValue(D.AppPageLen);
        SE_PagePrgTi->setEnabled(false);
        SE_PagePrgTi->setValue(AVR_PAGE_PROG_MS);
        SE_EraseTi->setEnabled(false);
        SE_EraseTi->setValue(AVR_ERASE_S);
        ShAppLen();
    } else if (IsGenericCpu(D.AppCpuNr)) {
        SE_PLen->setEnabled(true);
        SE_PLen->setValue(D.AppPageLen);
        SE_PagePrgTi->setEnabled(true);
        SE_PagePrgTi->setValue(D.AppPgPrgTi);
        SE_EraseTi->setEnabled(true);
        SE_EraseTi->setValue(D.AppEraseTi);
        ShAppLen();
    } else {
        for (QSpinBox* S : {SE_PLen, SE_PagePrgTi, SE_EraseTi}) {
            S->setValue(0);
            S->setEnabled(false);
        }
        LPLenB->setText(QStringLiteral("? Byte"));
    }
}

void TFAddBootDat::ShAppLen() {
    LPLenB->setText(QString::fromStdString(PageLenText(State.Mem.Desc.AppCpuNr, State.Mem.Desc.AppPageLen)));
}

void TFAddBootDat::CB_CPU_IDChange() {
    State.Mem.Desc.AppCpuNr = CpuNrAry[static_cast<std::size_t>(std::max(0, CB_CPU_ID->currentIndex()))].Code;
    ShFusePLen();
}

void TFAddBootDat::SE_PLenChange() {
    State.Mem.Desc.AppPageLen = SE_PLen->value();
    ShAppLen();
}

void TFAddBootDat::BtnPatchAndSaveClick() {
    MemImage& Mem = State.Mem;
    DescriptorValues& D = Mem.Desc;
    if (AktAppName.size() <= 3 || Mem.MemStopAdr <= 100) return Error("Keine Applikation geladen !!!");
    if (D.AdrSignatur <= 100) return Error("Keine Signatur gefunden !!!");

    D.FileInfo = EFL1->text().left(255).toStdString();
    D.GTypNr = SE_GerTyp->value();
    D.AppVersNr = SE_VersMaj->value();
    D.AppVersMin = SE_VersMin->value();
    D.AppCpuNr = CpuNrAry[static_cast<std::size_t>(std::max(0, CB_CPU_ID->currentIndex()))].Code;

    int32_t Fuse[3] = {0, 0, 0};
    if (EFL->text() != NO_FUSE) {
        const QLineEdit* const Fields[] = {EFL, EFH, EFE};
        const char* const ERRORS[] = {"Fehler in Fuse L !!!", "Fehler in Fuse H !!!", "Fehler in Fuse E !!!"};
        for (std::size_t I = 0; I < 3; ++I) {
            Fuse[I] = ParseFuse(Fields[I]->text().toStdString());
            if (Fuse[I] < 0) return Error(ERRORS[I]);
        }
    }
    D.ProzFuseL = Fuse[0];
    D.ProzFuseH = Fuse[1];
    D.ProzFuseE = Fuse[2];
    D.AppPageLen = SE_PLen->value();
    D.AppPgPrgTi = SE_PagePrgTi->value();
    D.AppEraseTi = SE_EraseTi->value();
    D.AppBaudRate = CheckedBaud();

    if (PatchBootData(Mem, BLN, !Moved)) Moved = true;
    // Back in the format it was read in: the file keeps its name, so it keeps its kind.
    const std::string Result = SaveFile(Mem, AktAppName, AktAppFormat, State.Set.Language);
    if (!Result.empty()) Dlg.Message(this, MsgIcon::Error, QString::fromStdString(Result));
}

} // namespace vortan
