// Main-menu handlers of the storage slots and the memory viewer.
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "config/PersistFiles.h"
#include "config/SettingsFile.h"
#include "formats/RWFiles.h"
#include "storage/FlSave.h"
#include "storage/ui/TFFlashSave.h"
#include "viewer/ui/TShowRom.h"

#include <QLabel>

namespace vortan {

void AppWindows::DatenInFlashSenden(int32_t FlNr) {
    AppState& St = FMain->State;
    Settings& S = St.Set;
    Dialogs& Dlg = FMain->Dlg;
    const auto Error = [&](const char* Text) { Dlg.Message(FMain, MsgIcon::Error, FMain->LKorr(Text)); };

    // Checked against the last handshake before the port is touched.
    const std::string TooBig = SlotSizeError(S.FlashCode, St.Mem.MemStopAdr);
    if (!TooBig.empty()) {
        Error(TooBig.c_str());
        return;
    }
    FMain->StatusMsg->clear();
    St.Com.OpenCom(S.AktPort, S.Baud);
    if (!St.Prog.TestProgrammerReady()) {
        Error("Keine Verbindung zum Programmer --> COM-Port pruefen");
        St.Com.CloseCom();
        FMain->RefreshInfo();
        return;
    }
    // The slot gets the file as it is on disk now.
    const std::string LoadError = LoadFile(St.Mem, S.AktFileName, S.FileFormat, S.Language);
    FMain->RefreshInfo();
    if (!LoadError.empty()) {
        FMain->StatusMsg->setText(QString::fromStdString(LoadError));
        Dlg.Message(FMain, MsgIcon::None, QString::fromStdString(LoadError));
        St.Com.CloseCom();
        return;
    }
    if (S.ProgrTyp != VORTAN_ID) {
        Error("Falscher Programmer !!!");
        FMain->StatusMsg->setText(FMain->LKorr("Falscher Programmer !!!"));
    } else {
        if (FFlashSave->SendDataInFlash(FlNr)) {
            // The list is read first: reading it clears the status line.
            FMain->Mi_LoadFileListClick();
            FMain->StatusMsg->setText(FMain->LKorr("Daten erfolgreich in Programmer uebertragen"));
            SetProzFileAss(S, St.Folder);
            SetAktFileInQuickList(S);
        } else {
            FMain->StatusMsg->setText(FMain->LKorr("Fehler bei Datenuebertragung"));
            Error("Fehler bei Datenuebertragung");
        }
        FFlashSave->SetLanguage(S.Language);
    }
    St.Com.CloseCom();
    FMain->RefreshInfo();
}

void AppWindows::MI_DelProgFlashClick() {
    FMain->StatusMsg->clear();
    AppState& St = FMain->State;
    St.Com.OpenCom(St.Set.AktPort, St.Set.Baud);
    if (!St.Prog.TestProgrammerReady())
        FMain->Dlg.Message(FMain, MsgIcon::Error,
                           FMain->LKorr("Keine Verbindung zum Programmer --> COM-Port pruefen"));
    else if (FMain->Dlg.Question(FMain, FMain->LKorr("Sind Sie sicher ?")))
        FFlashSave->EraseDataInFlash();
    St.Com.CloseCom();
}

void AppWindows::MemoryDumpanzeigen1Click() {
    ShowRom->exec();
    FMain->RefreshInfo();
}

} // namespace vortan
