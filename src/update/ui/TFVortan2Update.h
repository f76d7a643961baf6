#pragma once
// The small progress window of the box firmware update: the current step and the pages
// written. Modal while it shows, so nothing else in the application reacts during the update.

#include "base/Progress.h"
#include "session/AppState.h"
#include "ui/Dialogs.h"
#include "ui/WindowKit.h"

#include <functional>

class QLabel;
class QProgressBar;

namespace vortan {

class TFVortan2Update : public RunDialog, public Progress {
    Q_OBJECT

  public:
    TFVortan2Update(AppState& State, Dialogs& Dlg, QWidget* Parent = nullptr);

    // Shows the window while Write writes the image; PrgStatus holds the result code.
    int32_t ProgAvrOverBL(const std::function<int32_t()>& Write);

    QLabel* L_Info = nullptr;
    QProgressBar* PB_Prog = nullptr;
    int32_t PrgStatus = 0;

    // The bar stays hidden until the pages get their range.
    void Status(const std::string& Text, bool IsError) override { Steps.Status(Text, IsError); }
    void Range(int32_t Min, int32_t Max) override;
    void Position(int32_t Pos) override { Steps.Position(Pos); }
    void ProcessEvents() override { Steps.ProcessEvents(); }
    bool CancelRequested() override { return false; }

  private:
    AppState& State;
    Dialogs& Dlg;
    BarProgress Steps{nullptr, nullptr};
};

} // namespace vortan
