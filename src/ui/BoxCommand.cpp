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
    bool Answered = false;
    {
        BusyShell Busy(Sh);
        LinkSession Link(Sh.State().Prog, O.Identify);
        Answered = Link.Ready();
        if (!Link.Owned()) return false; // another conversation holds the link: refused without a word
        if (Answered)
            Work(Link);
        else if (O.NoBox)
            O.NoBox();
        else
            ShowNoConnection(Sh);
    }
    Sh.RefreshInfo();
    return Answered;
}

} // namespace vortan
