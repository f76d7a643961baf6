#include "update/ui/Vortan2UpdateCommand.h"

#include "formats/RWFiles.h"
#include "ui/BoxCommand.h"
#include "ui/Shell.h"
#include "update/BoxUpdate.h"
#include "update/ui/TFVortan2Update.h"

#include <QCoreApplication>

namespace vortan {
namespace {

const QString ALL_FILES = QStringLiteral("All Files (*)");

void ErrorToUser(Shell& Sh, const QString& Text) {
    Sh.Dlg().Message(Sh.Window(), MsgIcon::Error, Text);
    Sh.SetStatus(Text);
}

// The menu command's side of the update: the file dialog, the status line and the update window.
class MenuUpdate final : public BoxUpdateView {
  public:
    MenuUpdate(Shell& Sh, TFVortan2Update& Win) : Sh(Sh), Win(Win) {}
    Progress& Steps() override { return Win; }
    bool LoadFirmware() override {
        AppState& A = Sh.State();
        const auto Path =
            Sh.Dlg().OpenFileName(Sh.Window(), QString::fromStdString(A.Set.AktFilePath), ALL_FILES);
        if (!Path) return false;
        const std::string Error = LoadFile(A.Mem, Path->toStdString(), IntStHex, A.Set.Language);
        if (!Error.empty()) {
            ErrorToUser(Sh, QString::fromStdString(Error));
            return false;
        }
        Sh.SetStatus(QStringLiteral("Update  VORTAN ....."));
        QCoreApplication::processEvents();
        return true;
    }
    int32_t AroundWrite(const std::function<int32_t()>& Write) override {
        const int32_t Code = Win.ProgAvrOverBL(Write);
        // "Update OK !" waits for the new firmware's handshake.
        if (Code != UPDATE_OK) Sh.SetStatus(QStringLiteral("Update  Error !!!"));
        QCoreApplication::processEvents();
        return Code;
    }

  private:
    Shell& Sh;
    TFVortan2Update& Win;
};

void MI_Vortan2UpdateClick(Shell& Sh, TFVortan2Update& Win, LinkSession& Link) {
    AppState& A = Sh.State();
    MenuUpdate View(Sh, Win);
    const BoxUpdateResult R = RunBoxUpdate(Link, A.Mem, A.Set, View);
    if (!R.BootloaderOnline) {
        ErrorToUser(Sh, Sh.LKorr("Bootloader konnte nicht gestartet werden !!!"));
        Sh.Dlg().Message(Sh.Window(), MsgIcon::Information,
                         Sh.LKorr("ON-Taste waehrend UPDATE gedrueckt halten"));
    } else if (R.End == UpdateEnd::AppRefused) {
        ErrorToUser(Sh, Sh.LKorr("VORTAN konnte nicht gestartet werden !!!"));
    } else if (R.End == UpdateEnd::StaysInBootloader) {
        ErrorToUser(Sh, QString::fromStdString(UpdateIncompleteText(A.Set.Language)));
    } else if (R.End == UpdateEnd::AppSilent) {
        ErrorToUser(Sh, QString::fromStdString(UpdateSilentText(A.Set.Language)));
    } else if (R.Code == UPDATE_OK) {
        Sh.SetStatus(QStringLiteral("Update OK !"));
    }
}

} // namespace

void InstallVortan2Update(Shell& Sh, TFVortan2Update& Win) {
    Sh.AddMenuItem({"MenuItem2", "MI_Vortan2Update", "VORTAN  update", "VORTAN  update"}, [&Sh, &Win] {
        RunBoxCommand(Sh, [&](LinkSession& Link) { MI_Vortan2UpdateClick(Sh, Win, Link); },
                      {LinkSession::Identify::No, {}});
    });
}

} // namespace vortan
