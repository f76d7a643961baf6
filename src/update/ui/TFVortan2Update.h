#pragma once
// The small progress window of the box firmware update: the current step and the pages written.
// Shown without being modal while the update runs.

#include "app/AppState.h"
#include "app/Dialogs.h"
#include "protocol/Progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace vortan {

class TFVortan2Update : public QDialog, public Progress {
    Q_OBJECT

  public:
    TFVortan2Update(AppState& State, Dialogs& Dlg, QWidget* Parent = nullptr);

    // The window around the write of the update; PrgStatus holds its result code.
    void WriteStarts();
    void WriteEnded(int32_t Code);

    QLabel* L_Info = nullptr;
    QProgressBar* PB_Prog = nullptr;
    int32_t PrgStatus = 0;

    // The bar stays hidden until the pages get their range.
    void Status(const std::string& Text, bool IsError) override;
    void Range(int32_t Min, int32_t Max) override;
    void Position(int32_t Pos) override;
    void ProcessEvents() override;
    bool CancelRequested() override { return false; }

  private:
    AppState& State;
    Dialogs& Dlg;
};

} // namespace vortan
