#include "ui/WindowKit.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace vortan {
namespace {

void Colours(QLabel* L, QColor Text, QColor Back) {
    QPalette P = L->palette();
    P.setColor(QPalette::WindowText, Text);
    P.setColor(QPalette::Window, Back);
    L->setPalette(P);
    L->setAutoFillBackground(true);
}

QColor ButtonFace() {
    return QPalette().color(QPalette::Button);
}

// Swallows the user's input for as long as it is installed.
class InputDropper final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* E) override {
        switch (E->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void DropPendingInput() {
    InputDropper Dropper;
    QCoreApplication::instance()->installEventFilter(&Dropper);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&Dropper);
}

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

QLabel* NewLabel(QWidget* Parent, const QString& Name, const char* Text) {
    auto* L = new QLabel(QString::fromUtf8(Text), Parent);
    L->setObjectName(Name);
    return L;
}

QProgressBar* NewBar(QWidget* Parent, const char* Name) {
    auto* B = Named<QProgressBar>(Parent, Name);
    B->setRange(0, 100);
    B->setValue(0);
    return B;
}

QPushButton* NewButton(QWidget* Parent, const char* Name) {
    auto* B = Named<QPushButton>(Parent, Name);
    B->setAutoDefault(false);
    return B;
}

void InfoPlain(QLabel* L) {
    Colours(L, Qt::black, ButtonFace());
}
void InfoRedText(QLabel* L) {
    Colours(L, Qt::red, ButtonFace());
}
void InfoRedBack(QLabel* L) {
    Colours(L, Qt::black, Qt::red);
}

void PlainTextLabels(QWidget& Window) {
    for (QLabel* L : Window.findChildren<QLabel*>())
        L->setTextFormat(Qt::PlainText);
}

QString MenuItemText(const std::string& Text) {
    return QString::fromStdString(Text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

void SetBar(QProgressBar* Bar, int32_t Pos) {
    Bar->setValue(std::clamp(Pos, Bar->minimum(), Bar->maximum()));
}

void BarProgress::Status(const std::string& Text, bool IsError) {
    if (IsError && OnError) {
        OnError(Text);
        return;
    }
    if (IsError) InfoRedText(Line);
    Line->setText(QString::fromStdString(Text));
}

void BarProgress::Range(int32_t Min, int32_t Max) {
    Bar->setRange(Min, std::max(Min, Max));
}
void BarProgress::Position(int32_t Pos) {
    SetBar(Bar, Pos);
}
void BarProgress::ProcessEvents() {
    QCoreApplication::processEvents();
}

void RunDialog::done(int Result) {
    if (!Runs) QDialog::done(Result);
}

RunDialog::Run::Run(RunDialog& W) : W(W) {
    W.Runs = true;
}

RunDialog::Run::~Run() {
    DropPendingInput();
    W.Runs = false;
}

} // namespace vortan
