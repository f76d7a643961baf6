#pragma once
// What the verify and read-back windows share: status line, start button, bar and OK, the
// link they run on while the menu command holds it, and the rule that a running compare or
// read ends before anything else in the window acts.

#include "programming/AvrJob.h"
#include "session/AppState.h"
#include "ui/WindowKit.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vortan {

class CompareForm : public RunDialog {
    Q_OBJECT

  public:
    CompareForm(AppState& State, const char* Name, QWidget* Parent);

    // Shows the window modally; its start button works on Link.
    int Exec(LinkSession& Link);

    QLabel* LInfo = nullptr;
    QPushButton* StartVerify = nullptr;
    QProgressBar* VerifyBar = nullptr;
    QPushButton* BtnOK = nullptr;

  protected:
    // The start button's work, once per click and never inside a running one.
    virtual void Start(AvrJob& J, Progress& P) = 0;
    void StartClick();

    AppState& State;

  private:
    LinkSession* Link = nullptr;
};

} // namespace vortan
