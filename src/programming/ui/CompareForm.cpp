#include "programming/ui/CompareForm.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vortan {

void BuildCompareForm(QDialog& W, QLabel*& LInfo, QPushButton*& StartVerify, QProgressBar*& VerifyBar,
                      QPushButton*& BtnOK) {
    auto* Bevel1 = new QFrame(&W);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    LInfo = new QLabel(Bevel1);
    LInfo->setObjectName("LInfo");
    LInfo->setAlignment(Qt::AlignCenter);
    LInfo->setMinimumWidth(360);
    StartVerify = new QPushButton(Bevel1);
    StartVerify->setObjectName("StartVerify");
    StartVerify->setAutoDefault(false);
    VerifyBar = new QProgressBar(Bevel1);
    VerifyBar->setObjectName("VerifyBar");
    VerifyBar->setRange(0, 100);
    auto* FrameBox = new QVBoxLayout(Bevel1);
    FrameBox->addWidget(LInfo);
    FrameBox->addWidget(StartVerify, 0, Qt::AlignHCenter);
    FrameBox->addWidget(VerifyBar);
    BtnOK = new QPushButton(QStringLiteral("OK"), &W);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setAutoDefault(false);
    QObject::connect(BtnOK, &QPushButton::clicked, &W, &QDialog::accept);
    auto* Box = new QVBoxLayout(&W);
    Box->addWidget(Bevel1);
    Box->addWidget(BtnOK, 0, Qt::AlignHCenter);
}

} // namespace vortan
