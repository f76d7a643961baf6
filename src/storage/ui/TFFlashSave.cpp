#include "storage/ui/TFFlashSave.h"

#include "storage/FlSave.h"
#include "ui/Captions.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vortan {
namespace {

constexpr CaptionText CAPTIONS[] = {
    {"FFlashSave", "Daten zum Programmer senden", "Transfer data to programmer"},
    {"LDiP", "Daten in Programmer übertragen", "Send data to programmer"},
    {"BtnAbbrechen", "Abbrechen", "Cancel"},
};

QLabel* BoldLabel(QWidget* Parent, const char* Name) {
    auto* L = new QLabel(Parent);
    L->setObjectName(Name);
    QFont F = L->font();
    F.setBold(true);
    L->setFont(F);
    return L;
}

} // namespace

TFFlashSave::TFFlashSave(AppState& State, Dialogs& Dlg, QWidget* Parent)
    : RunDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Steps(nullptr, nullptr),
      State(State), Dlg(Dlg) {
    setObjectName("FFlashSave");
    setModal(true);
    setFixedSize(675, 180);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    LDiP = BoldLabel(Bevel1, "LDiP");
    SendBar = new QProgressBar(Bevel1);
    SendBar->setObjectName("SendBar");
    SendBar->setRange(0, 256);
    SendBar->setTextVisible(false);
    auto* Frame = new QVBoxLayout(Bevel1);
    Frame->addWidget(LDiP);
    Frame->addWidget(SendBar);

    LStatus = BoldLabel(this, "LStatus");
    BtnAbbrechen = new QPushButton(this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    BtnAbbrechen->setDefault(true);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TFFlashSave::BtnAbbrechenClick);

    auto* Lay = new QVBoxLayout(this);
    Lay->addWidget(Bevel1);
    Lay->addWidget(LStatus);
    Lay->addWidget(BtnAbbrechen, 0, Qt::AlignHCenter);
    Steps = BarProgress(SendBar, LStatus, &AbbruchFlg);
    Steps.OnError = [this](const std::string& Text) {
        this->Dlg.Message(this, MsgIcon::Error, QString::fromStdString(Text));
    };
    // Until the end of the first transfer the window shows its German design texts.
    SetCaptions(*this, CAPTIONS, DEUTSCH);
}

void TFFlashSave::SetLanguage(int32_t Lang) {
    SetCaptions(*this, CAPTIONS, Lang);
}

QString TFFlashSave::LKorr(const std::string& S) const {
    return QString::fromStdString(FlSaveLKorr(State.Set.Language, S));
}

void TFFlashSave::Start(const std::string& Title, const std::string& Step) {
    Current = std::make_unique<Run>(*this);
    AbbruchFlg = false;
    SendBar->setValue(0);
    LDiP->setText(LKorr(Title));
    LStatus->setText(QString::fromStdString(Step));
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    show();
    BtnAbbrechen->setFocus();
    Steps.ProcessEvents();
}

void TFFlashSave::Finish() {
    Current.reset();
    hide();
}

void TFFlashSave::EraseDataInFlash(LinkSession& Link) {
    if (State.Set.ProgrTyp != VORTAN_ID) {
        Dlg.Message(this, MsgIcon::Error, LKorr("Funktion nur für Vortan"));
        return;
    }
    Start("Vortan-Speicher loeschen", "Erase ....");
    EraseAllSlots(Link, Steps, State.Set.Language);
    Finish();
}

} // namespace vortan
