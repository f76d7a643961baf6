#include "programming/ui/InfoLine.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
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

} // namespace

AvrJob JobOf(AppState& State) {
    return AvrJob{State.Com, State.Prog, State.Mem, State.Set, State.Folder};
}

void InfoPlain(QLabel* LInfo) {
    Colours(LInfo, Qt::black, ButtonFace());
}
void InfoRedText(QLabel* LInfo) {
    Colours(LInfo, Qt::red, ButtonFace());
}
void InfoRedBack(QLabel* LInfo) {
    Colours(LInfo, Qt::black, Qt::red);
}

void SetBar(QProgressBar* Bar, int32_t Pos) {
    Bar->setValue(std::clamp(Pos, Bar->minimum(), Bar->maximum()));
}

void BarProgress::Status(const std::string& Text, bool IsError) {
    if (IsError) InfoRedText(LInfo);
    LInfo->setText(QString::fromStdString(Text));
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

} // namespace vortan
