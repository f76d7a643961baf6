#pragma once
// A read-only text area for hex dumps that paints only the lines in view, so a dump of a full
// 16 MiB image (a million lines) opens and scrolls at once.

#include "viewer/DumpText.h"

#include <QAbstractScrollArea>
#include <memory>

namespace vortan {

class DumpView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit DumpView(QWidget* Parent = nullptr);

    void SetText(std::unique_ptr<DumpText> Text);
    const DumpText* Text() const { return Dump.get(); }
    int64_t LineCount() const { return Dump ? Dump->LineCount() : 0; }
    QString Line(int64_t N) const;
    // Index of the first line in view.
    int64_t TopLine() const;

  protected:
    void paintEvent(QPaintEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;
    void scrollContentsBy(int Dx, int Dy) override;

  private:
    void UpdateScrollBar();
    int LineHeight() const;
    int VisibleLines() const;

    std::unique_ptr<DumpText> Dump;
};

} // namespace vortan
