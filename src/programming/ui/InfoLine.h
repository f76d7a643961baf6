#pragma once
// The status line and progress bar that the programming, verify and read-back windows share.

#include "app/AppState.h"
#include "programming/AvrJob.h"

#include <QString>

class QLabel;
class QProgressBar;

namespace vortan {

// The routines' view of the application state.
AvrJob JobOf(AppState& State);

// Plain status line: button-face background, black text.
void InfoPlain(QLabel* LInfo);
// The text in red on the plain background.
void InfoRedText(QLabel* LInfo);
// The text on a red background.
void InfoRedBack(QLabel* LInfo);

// A bar and its status line as a Progress; never cancelled.
class BarProgress final : public Progress {
  public:
    BarProgress(QProgressBar* Bar, QLabel* LInfo) : Bar(Bar), LInfo(LInfo) {}
    void Status(const std::string& Text, bool IsError) override;
    void Range(int32_t Min, int32_t Max) override;
    void Position(int32_t Pos) override;
    void ProcessEvents() override;
    bool CancelRequested() override { return false; }

  private:
    QProgressBar* Bar;
    QLabel* LInfo;
};

// Sets the bar, held inside its range (a value beyond it means "at the end").
void SetBar(QProgressBar* Bar, int32_t Pos);

} // namespace vortan
