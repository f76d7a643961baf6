#include "update/ui/Vortan2UpdateCommand.h"

#include "app/TFMain.h"
#include "formats/RWFiles.h"
#include "update/UVortan2Update.h"
#include "update/ui/TFVortan2Update.h"

#include <QCoreApplication>
#include <QLabel>

namespace vortan {
namespace {

const QString ALL_FILES = QStringLiteral("All Files (*)");

void ErrorToUser(TFMain& Main, const QString& Text) {
    Main.Dlg.Message(&Main, MsgIcon::Error, Text);
    Main.StatusMsg->setText(Text);
}

// Steps after the bootloader answered: choose, load and write the firmware. Returns the
// update's result code, UPDATE_NOT_RUN when none ran.
int32_t UpdateFromFile(TFMain& Main, TFVortan2Update& Win) {
    AppState& A = Main.State;
    const auto Path = Main.Dlg.OpenFileName(&Main, QString::fromStdString(A.Set.AktFilePath), ALL_FILES);
    if (!Path) return UPDATE_NOT_RUN;
    const std::string Error = LoadFile(A.Mem, Path->toStdString(), IntStHex, A.Set.Language);
    if (!Error.empty()) {
        ErrorToUser(Main, QString::fromStdString(Error));
        return UPDATE_NOT_RUN;
    }
    Main.StatusMsg->setText(QStringLiteral("Update  VORTAN ....."));
    QCoreApplication::processEvents();
    Win.ProgAvrOverBL();
    Main.StatusMsg->setText(Win.PrgStatus == UPDATE_OK ? QStringLiteral("Update OK !")
                                                       : QStringLiteral("Update  Error !!!"));
    QCoreApplication::processEvents();
    return Win.PrgStatus;
}

} // namespace

void MI_Vortan2UpdateClick(TFMain& Main, TFVortan2Update& Win) {
    AppState& A = Main.State;
    A.Com.OpenCom(A.Set.AktPort, A.Set.Baud);
    if (A.Prog.TestProgrammerReady()) A.Prog.InitProgMode();
    A.Prog.BootloaderStarten();
    Vortan2Update Upd(A.Com, A.Mem, A.Set.Language, Win);
    if (!Upd.BL_Online()) {
        ErrorToUser(Main, Main.LKorr("Bootloader konnte nicht gestartet werden !!!"));
        Main.Dlg.Message(&Main, MsgIcon::Information,
                         Main.LKorr("ON-Taste waehrend UPDATE gedrueckt halten"));
    } else {
        const int32_t Code = UpdateFromFile(Main, Win);
        A.Com.OpenCom(A.Set.AktPort, A.Set.Baud);
        const UpdateEnd End = Upd.FinishUpdate(Code);
        if (End == UpdateEnd::AppRefused)
            ErrorToUser(Main, Main.LKorr("VORTAN konnte nicht gestartet werden !!!"));
        else if (End == UpdateEnd::StaysInBootloader)
            ErrorToUser(Main, QString::fromStdString(UpdateIncompleteText(A.Set.Language)));
    }
    A.Com.CloseCom();
    Main.RefreshInfo();
}

} // namespace vortan
