#include "help/ui/TFHlpProgSig.h"

#include "ui/Captions.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vortan {
namespace {

// Only the caption follows the language; the description is German in both.
constexpr CaptionText SIGNAL_CAPTIONS[] = {
    {"FHlpProgSig", "Signatur Beschreibung", "Signature description"},
};

const char* const BLOCK = "Signatur:  .db   Dummy, Dummy, Erase-Time, Page-Prog-Time\n"
                          "           .db   Page-Len, BaudRate, Version-Minor, GerTyp\n"
                          "           .db   $A5, $55, $07, Version-Major\n"
                          "           .db   Prozessor-Typ, FuseL, FuseH, FuseE\n"
                          "           .db   \"Titel\", $00";

const char* const DESCRIPTION = "BaudRate       :   0 -->   9600 Baud  (Default) \n"
                                "                   1 -->  19200 Baud \n"
                                "                   2 -->  38400 Baud \n"
                                "                   3 -->  57600 Baud \n"
                                "                   4 --> 115200 Baud \n"
                                "                  >4 -->   9600 Baud \n"
                                "\n"
                                "Erase-Time     :  Zeit zum Löschen des Flash.\n"
                                "                  Einstellbereich :  1..255 s\n"
                                "                  (0 nicht verwenden)\n"
                                "\n"
                                "Page-Prog-Time : Dies ist die Programmierzeit pro Page. \n"
                                "                 Einstellbereich :  1...255.  ms  \n"
                                "                 (0 nicht verwenden)\n"
                                "\n"
                                "Page-Len       : Länge einer Page in 16 Byte Schritten.\n"
                                "                 Einstellbereich :  1...255.  ms  \n"
                                "                 (0 nur für AVR-Prozessoren)\n"
                                "\n"
                                "Version-Minor  : Low-Byte der Versionsnummer \n"
                                "\n"
                                "GerTyp         : Geräte-Typ Nummer (Model_ID) \n"
                                "\n"
                                "$A5,$55,$07    : Magic-Word. \n"
                                "\n"
                                "Version-Major  : High-Byte der Veriosnsnummer \n"
                                "\n"
                                "Prozessor-Typ  : Prozessor-Nummer oder Generic CPU-ID \n"
                                "\n"
                                "FuseL/H/E      : Fuse-Einstellungen für AVR-Prozessoren \n"
                                "\n"
                                "\"Titel\", $00   : Null-Terminierter String. \n"
                                "                 Wird im VORTAN angezeigt. \n"
                                "\n"
                                "Dummy          : Reserviert! Bitte  0 einstellen";

} // namespace

TFHlpProgSig::TFHlpProgSig(QWidget* Parent) : QDialog(Parent) {
    setObjectName("FHlpProgSig");
    setWindowTitle(QStringLiteral("Signatur Beschreibung"));
    QFont Fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Fixed.setPixelSize(13);
    Fixed.setBold(true);

    Label1 = new QLabel(QString::fromUtf8(BLOCK), this);
    Label1->setObjectName("Label1");
    Label1->setFont(Fixed);
    Label1->setTextFormat(Qt::PlainText);

    MSigDesc = new QPlainTextEdit(this);
    MSigDesc->setObjectName("MSigDesc");
    MSigDesc->setFont(Fixed);
    MSigDesc->setReadOnly(true);
    MSigDesc->setFrameStyle(QFrame::NoFrame);
    MSigDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MSigDesc->setLineWrapMode(QPlainTextEdit::NoWrap);
    MSigDesc->setPlainText(QString::fromUtf8(DESCRIPTION));

    BtnExit = new QPushButton(QStringLiteral("OK"), this);
    BtnExit->setObjectName("BtnExit");
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::accept);

    auto* Box = new QVBoxLayout(this);
    Box->addWidget(Label1);
    Box->addWidget(MSigDesc, 1);
    Box->addWidget(BtnExit, 0, Qt::AlignHCenter);
    resize(579, 508);
}

void TFHlpProgSig::SetLanguage(int32_t Lang) {
    SetCaptions(*this, SIGNAL_CAPTIONS, Lang);
}

} // namespace vortan
