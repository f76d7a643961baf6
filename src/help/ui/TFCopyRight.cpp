#include "help/ui/TFCopyRight.h"

#include "help/ui/MakerInfo.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vortan {

TFCopyRight::TFCopyRight(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FCopyRight");
    setWindowTitle(QStringLiteral("Copyright"));
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(16);
    F.setBold(true);
    setFont(F);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto* Icon = new QLabel(Panel1);
    Icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    LCrVers = new QLabel(QStringLiteral("x.x"), Panel1);
    LCrVers->setObjectName("LCrVers");

    auto* Grid = new QGridLayout(Panel1);
    Grid->setContentsMargins(16, 16, 16, 16);
    Grid->setVerticalSpacing(10);
    Grid->addWidget(Icon, 0, 0);
    Grid->addWidget(new QLabel(QStringLiteral("AVR - Programmer"), Panel1), 0, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Version"), Panel1), 1, 0);
    Grid->addWidget(LCrVers, 1, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Copyright :"), Panel1), 2, 0, Qt::AlignTop);
    auto* Maker = new QVBoxLayout;
    Maker->addWidget(new QLabel(QString::fromUtf8(MAKER_NAME), Panel1));
    for (const char* Line : MAKER_LINES)
        Maker->addWidget(new QLabel(QString::fromUtf8(Line), Panel1));
    Grid->addLayout(Maker, 2, 1);
    Grid->setRowStretch(3, 1);

    BtnOk = new QPushButton(QStringLiteral("Ok"), this);
    BtnOk->setObjectName("BtnOk");
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* Box = new QVBoxLayout(this);
    Box->addWidget(Panel1, 1);
    Box->addWidget(BtnOk, 0, Qt::AlignHCenter);
    Panel1->setMinimumSize(272, 230);
    Box->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace vortan
