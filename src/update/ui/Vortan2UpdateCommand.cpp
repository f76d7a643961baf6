#include "update/ui/Vortan2UpdateCommand.h"

#include "app/TFMain.h"
#include "formats/RWFiles.h"
#include "update/BoxUpdate.h"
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

// The menu command's side of the update: the file dialog, the status line and the update window.
class MenuUpdate final : public BoxUpdateView {
  public:
    MenuUpdate(TFMain& Main, TFVortan2Update& Win) : Main(Main), Win(Win) {}
    Progress& Steps() override { return Win; }
    bool LoadFirmware() override {
        AppState& A = Main.State;
        const auto Path = Main.Dlg.OpenFileName(&Main, QString::fromStdString(A.Set.AktFilePath), ALL_FILES);
        if (!Path) return false;
        const std::string Error = LoadFile(A.Mem, Path->toStdString(), IntStHex, A.Set.Language);
        if (!Error.empty()) {
            ErrorToUser(Main, QString::fromStdString(Error));
            return false;
        }
        Main.StatusMsg->setText(QStringLiteral("Update  VORTAN ....."));
        QCoreApplication::processEvents();
        return true;
    }
    void WriteStarts() override { Win.WriteStarts(); }
    void WriteEnded(int32_t Code) override {
        Win.WriteEnded(Code);
        Main.StatusMsg->setText(Code == UPDATE_OK ? QStringLiteral("Update OK !")
                                                  : QStringLiteral("Update  Error !!!"));
        QCoreApplication::processEvents();
    }

  private:
    TFMain& Main;
    TFVortan2Update& Win;
};

} // namespace

void MI_Vortan2UpdateClick(TFMain& Main, TFVortan2Update& Win) {
    AppState& A = Main.State;
    MenuUpdate View(Main, Win);
    const BoxUpdateResult R = RunBoxUpdate(A.Com, A.Prog, A.Mem, A.Set, View);
    if (!R.BootloaderOnline) {
        ErrorToUser(Main, Main.LKorr("Bootloader konnte nicht gestartet werden !!!"));
        Main.Dlg.Message(&Main, MsgIcon::Information,
                         Main.LKorr("ON-Taste waehrend UPDATE gedrueckt halten"));
    } else if (R.End == UpdateEnd::AppRefused) {
        ErrorToUser(Main, Main.LKorr("VORTAN konnte nicht gestartet werden !!!"));
    } else if (R.End == UpdateEnd::StaysInBootloader) {
        ErrorToUser(Main, QString::fromStdString(UpdateIncompleteText(A.Set.Language)));
    }
    Main.RefreshInfo();
}

} // namespace vortan
