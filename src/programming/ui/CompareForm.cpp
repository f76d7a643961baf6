#include "programming/ui/CompareForm.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vortan {

CompareForm::CompareForm(AppState& State, const char* Name, QWidget* Parent)
    : RunDialog(Parent), State(State) {
    setObjectName(Name);
    auto* Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    LInfo = Named<QLabel>(Bevel1, "LInfo");
    LInfo->setAlignment(Qt::AlignCenter);
    LInfo->setMinimumWidth(360);
    StartVerify = Named<QPushButton>(Bevel1, "StartVerify");
    StartVerify->setAutoDefault(false);
    VerifyBar = Named<QProgressBar>(Bevel1, "VerifyBar");
    VerifyBar->setRange(0, 100);
    auto* FrameBox = new QVBoxLayout(Bevel1);
    FrameBox->addWidget(LInfo);
    FrameBox->addWidget(StartVerify, 0, Qt::AlignHCenter);
    FrameBox->addWidget(VerifyBar);
    BtnOK = Named<QPushButton>(this, "BtnOK");
    BtnOK->setText(QStringLiteral("OK"));
    BtnOK->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(StartVerify, &QPushButton::clicked, this, &CompareForm::StartClick);
    auto* Box = new QVBoxLayout(this);
    Box->addWidget(Bevel1);
    Box->addWidget(BtnOK, 0, Qt::AlignHCenter);
}

int CompareForm::Exec(LinkSession& Session) {
    Link = &Session;
    const int Result = exec();
    Link = nullptr;
    return Result;
}

void CompareForm::StartClick() {
    if (Running() || Link == nullptr) return;
    const Run R(*this);
    BarProgress P(VerifyBar, LInfo);
    AvrJob J(*Link, State.Mem, State.Set, State.Folder);
    Start(J, P);
}

} // namespace vortan
