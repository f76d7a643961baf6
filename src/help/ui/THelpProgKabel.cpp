#include "help/ui/THelpProgKabel.h"

#include "ui/Captions.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vortan {
namespace {

constexpr CaptionText CABLE_CAPTIONS[] = {
    {"HelpProgKabel", "Kabelbelegegung", "Program connector"},
    {"Label1", "Belegung des Programmierkabels", "Description of program adapter"},
    {"Label3", "Prog.Stecker", "Prog.plug"},
    {"Label20", "Mini-DIN", "PS-2-Con."},
    {"Label2", "Sub-D-Buchse", "Sub-D-Con."},
};

// One wire per row: programming plug, Mini-DIN, Sub-D socket, signal.
constexpr const char* PINS[6][4] = {
    {"Pin 1", "Pin 1", "Pin 5", "GND"},   {"Pin 2", "Pin 2", "Pin 7", "MOSI"},
    {"Pin 3", "Pin 3", "Pin 2", "MISO"},  {"Pin 4", "Pin 4", "Pin 6", "SCK"},
    {"Pin 5", "Pin 5", "Pin 3", "RESET"}, {"Pin 6", "Pin 6", "Pin 1", "+5V"},
};

QLabel* Heading(QWidget* Parent, const char* Name, const char* Text) {
    auto* L = new QLabel(QString::fromUtf8(Text), Parent);
    L->setObjectName(Name);
    return L;
}

} // namespace

THelpProgKabel::THelpProgKabel(QWidget* Parent) : QDialog(Parent) {
    setObjectName("HelpProgKabel");
    setWindowTitle(QStringLiteral("Kabelbelegegung"));
    QFont F(QStringLiteral("MS Sans Serif"));
    F.setPixelSize(11);
    F.setBold(true);
    setFont(F);

    auto* Frame = new QFrame(this);
    Frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Label1 = Heading(Frame, "Label1", "Belegung des Programmierkabels");
    QPalette P = Label1->palette();
    P.setColor(QPalette::WindowText, Qt::white);
    P.setColor(QPalette::Window, Qt::blue);
    Label1->setPalette(P);
    Label1->setAutoFillBackground(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setContentsMargins(0, 3, 0, 3);

    auto* Grid = new QGridLayout;
    Grid->setContentsMargins(12, 6, 12, 8);
    Grid->setHorizontalSpacing(16);
    Grid->addWidget(Heading(Frame, "Label3", "Prog.Stecker"), 0, 0);
    Grid->addWidget(Heading(Frame, "Label20", "Mini-DIN"), 0, 1);
    Grid->addWidget(Heading(Frame, "Label2", "Sub-D-Buchse"), 0, 2);
    Grid->addWidget(Heading(Frame, "Label4", "Signal"), 0, 3);
    for (int Row = 0; Row < 6; ++Row)
        for (int Col = 0; Col < 4; ++Col)
            Grid->addWidget(new QLabel(PINS[Row][Col], Frame), Row + 1, Col);

    auto* FrameBox = new QVBoxLayout(Frame);
    FrameBox->setContentsMargins(1, 1, 1, 1);
    FrameBox->addWidget(Label1);
    FrameBox->addLayout(Grid);

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName("BtnOk");
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* Box = new QVBoxLayout(this);
    Box->addWidget(Frame);
    Box->addWidget(BtnOk, 0, Qt::AlignHCenter);
    // A fixed border that still grows with longer texts.
    Frame->setMinimumSize(369, 190);
    Box->setSizeConstraint(QLayout::SetFixedSize);
}

void THelpProgKabel::SetLanguage(int32_t Lang) {
    SetCaptions(*this, CABLE_CAPTIONS, Lang);
}

} // namespace vortan
