#include "viewer/ui/DumpView.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace vortan {

DumpView::DumpView(QWidget* Parent) : QAbstractScrollArea(Parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void DumpView::SetText(std::unique_ptr<DumpText> Text) {
    Dump = std::move(Text);
    verticalScrollBar()->setValue(0);
    UpdateScrollBar();
    viewport()->update();
}

QString DumpView::Line(int64_t N) const {
    return QString::fromStdString(Dump->Line(N));
}

int DumpView::LineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int DumpView::VisibleLines() const {
    return std::max(1, viewport()->height() / LineHeight());
}

int64_t DumpView::TopLine() const {
    return std::min<int64_t>(verticalScrollBar()->value(), std::max<int64_t>(0, LineCount() - 1));
}

void DumpView::UpdateScrollBar() {
    // A dump has at most a million lines and three more, well inside the scroll bar's int range.
    QScrollBar* V = verticalScrollBar();
    V->setRange(0, static_cast<int>(std::max<int64_t>(0, LineCount() - VisibleLines())));
    V->setPageStep(VisibleLines());
    V->setSingleStep(1);
    // The widest line is a box-flash or file line; one measured line sets the width.
    const int Width = LineCount() > 0 ? fontMetrics().horizontalAdvance(Line(LineCount() - 1)) + 8 : 0;
    QScrollBar* H = horizontalScrollBar();
    H->setRange(0, std::max(0, Width - viewport()->width()));
    H->setPageStep(viewport()->width());
}

void DumpView::paintEvent(QPaintEvent*) {
    QPainter P(viewport());
    P.setFont(font());
    P.setPen(palette().color(QPalette::Text));
    if (!Dump) return;
    const int H = LineHeight();
    const int Ascent = fontMetrics().ascent();
    const int X = 4 - horizontalScrollBar()->value();
    const int64_t First = TopLine();
    const int64_t Last = std::min<int64_t>(LineCount(), First + VisibleLines() + 1);
    for (int64_t N = First; N < Last; ++N)
        P.drawText(X, static_cast<int>(N - First) * H + Ascent, Line(N));
}

void DumpView::resizeEvent(QResizeEvent* E) {
    QAbstractScrollArea::resizeEvent(E);
    UpdateScrollBar();
}

void DumpView::scrollContentsBy(int, int) {
    viewport()->update();
}

} // namespace vortan
