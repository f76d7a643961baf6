#include "ui/BoxCommand.h"

#include "ui/Shell.h"
#include "ui/WindowKit.h"

namespace vortan {
namespace {

// Marks the application busy for the life of a command.
class BusyShell {
  public:
    explicit BusyShell(Shell& Sh) : Sh(Sh) { Sh.SetBusy(true); }
    ~BusyShell() { Sh.SetBusy(false); }
    BusyShell(const BusyShell&) = delete;
    BusyShell& operator=(const BusyShell&) = delete;

  private:
    Shell& Sh;
};

} // namespace

void ShowNoConnection(Shell& Sh) {
    Sh.Dlg().Message(Sh.Window(), MsgIcon::Error,
                     Sh.LKorr("Keine Verbindung zum Programmer --> COM-Port pruefen"));
}

bool RunBoxCommand(Shell& Sh, const std::function<void(LinkSession&)>& Work, const BoxCommandOptions& O) {
    if (Sh.Busy()) return false;
    Sh.SetStatus({});
    BoxRun Run;
    {
        BusyShell Busy(Sh);
        Run = RunBoxCommand(Sh.State().Prog, Work, {O.Identify, O.Target});
        DropPendingInput();
        if (Run.End == BoxRunEnd::LinkBusy) return false; // refused without a word
        if (Run.End == BoxRunEnd::Ran) Sh.State().TargetAfterLastRun = Run.Target;
        if (Run.End == BoxRunEnd::NoBox) {
            if (O.NoBox)
                O.NoBox();
            else
                ShowNoConnection(Sh);
        }
        // Not "no connection": the box may well be there, and the user must know who has it.
        if (Run.End == BoxRunEnd::PortHeld)
            Sh.Dlg().Message(Sh.Window(), MsgIcon::Error,
                             QString::fromStdString(PortHeldText(
                                 Sh.State().Set.Language, GetPortName(Sh.State().Set.AktPort), Run.HeldBy)));
    }
    Sh.RefreshInfo();
    return Run.End == BoxRunEnd::Ran;
}

} // namespace vortan
