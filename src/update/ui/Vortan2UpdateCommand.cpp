#include "update/ui/Vortan2UpdateCommand.h"

#include "formats/RWFiles.h"
#include "ui/BoxCommand.h"
#include "ui/Shell.h"
#include "update/UVortan2Update.h"
#include "update/ui/TFVortan2Update.h"

#include <QCoreApplication>

namespace vortan {
namespace {

const QString ALL_FILES = QStringLiteral("All Files (*)");

void ErrorToUser(Shell& Sh, const QString& Text) {
    Sh.Dlg().Message(Sh.Window(), MsgIcon::Error, Text);
    Sh.SetStatus(Text);
}

// Steps after the bootloader answered: choose, load and write the firmware.
void UpdateFromFile(Shell& Sh, TFVortan2Update& Win, LinkSession& Link) {
    AppState& A = Sh.State();
    const auto Path =
        Sh.Dlg().OpenFileName(Sh.Window(), QString::fromStdString(A.Set.AktFilePath), ALL_FILES);
    if (!Path) return;
    const std::string Error = LoadFile(A.Mem, Path->toStdString(), IntStHex, A.Set.Language);
    if (!Error.empty()) {
        ErrorToUser(Sh, QString::fromStdString(Error));
        return;
    }
    Sh.SetStatus(QStringLiteral("Update  VORTAN ....."));
    QCoreApplication::processEvents();
    Win.ProgAvrOverBL(Link);
    Sh.SetStatus(Win.PrgStatus == UPDATE_OK ? QStringLiteral("Update OK !")
                                            : QStringLiteral("Update  Error !!!"));
    QCoreApplication::processEvents();
}

void MI_Vortan2UpdateClick(Shell& Sh, TFVortan2Update& Win, LinkSession& Link) {
    AppState& A = Sh.State();
    if (Link.IdentifyBox()) A.Prog.InitProgMode();
    A.Prog.BootloaderStarten();
    Vortan2Update Upd(Link, A.Mem, A.Set.Language, Win);
    if (!Upd.BL_Online()) {
        ErrorToUser(Sh, Sh.LKorr("Bootloader konnte nicht gestartet werden !!!"));
        Sh.Dlg().Message(Sh.Window(), MsgIcon::Information,
                         Sh.LKorr("ON-Taste waehrend UPDATE gedrueckt halten"));
        return;
    }
    UpdateFromFile(Sh, Win, Link);
    Link.Reopen();
    if (!Upd.StartApp()) ErrorToUser(Sh, Sh.LKorr("VORTAN konnte nicht gestartet werden !!!"));
}

} // namespace

void InstallVortan2Update(Shell& Sh, TFVortan2Update& Win) {
    Sh.AddMenuItem({"MenuItem2", "MI_Vortan2Update", "VORTAN  update", "VORTAN  update"}, [&Sh, &Win] {
        RunBoxCommand(Sh, [&](LinkSession& Link) { MI_Vortan2UpdateClick(Sh, Win, Link); },
                      {LinkSession::Identify::No, {}});
    });
}

} // namespace vortan
