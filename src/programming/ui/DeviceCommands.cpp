#include "programming/ui/DeviceCommands.h"

#include "app/TFMain.h"
#include "config/PersistFiles.h"
#include "programming/TargetCommands.h"
#include "programming/ui/TFReadAvr.h"
#include "programming/ui/TProgAvr.h"
#include "programming/ui/TVerifyAvr.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>

namespace vortan {
namespace {

QAction* Item(QMenu* Menu, const char* Name, QAction* Before = nullptr) {
    auto* A = new QAction(Menu);
    A->setObjectName(Name);
    Menu->insertAction(Before, A);
    return A;
}

// Success only on the box's confirmation; otherwise the error, if the command has one to say.
void ShowOutcome(TFMain& Main, const TargetCmdResult& R, const char* DoneText) {
    if (R.End == TargetCmdEnd::Done)
        Main.Dlg.Message(&Main, MsgIcon::Information, Main.LKorr(DoneText));
    else if (!R.Error.empty())
        Main.Dlg.Message(&Main, MsgIcon::Error, QString::fromStdString(R.Error));
}

struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

DeviceCommands::DeviceCommands(TFMain& Main, TVerifyAvr& VerifyAvr, TProgAvr& ProgAvr, TFReadAvr& FReadAvr)
    : QObject(&Main), Main(Main), VerifyAvr(VerifyAvr), ProgAvr(ProgAvr), FReadAvr(FReadAvr) {
    Verbindungprfen1 = Item(Main.Datei1, "Verbindungprfen1", Main.Beenden1);
    Prozessorlschen1 = Item(Main.MI_ProgRead, "Prozessorlschen1");
    Programmieren2 = Item(Main.MI_ProgRead, "Programmieren2");
    Prfen1 = Item(Main.MI_ProgRead, "Prfen1");
    LockBitssetzten1 = Item(Main.MI_ProgRead, "LockBitssetzten1");
    Einlesen1 = Item(Main.MI_ProgRead, "Einlesen1");
    for (int32_t Nr = 1; Nr <= PORT_ITEM_COUNT; ++Nr)
        connect(Main.SerItems[static_cast<std::size_t>(Nr - 1)], &QAction::triggered, this,
                [this, Nr] { SetComPrt(Nr); });
    connect(Verbindungprfen1, &QAction::triggered, this, &DeviceCommands::Verbindungprfen1Click);
    connect(Prozessorlschen1, &QAction::triggered, this, &DeviceCommands::Prozessorlschen1Click);
    connect(Programmieren2, &QAction::triggered, this, &DeviceCommands::Programmieren2Click);
    connect(Prfen1, &QAction::triggered, this, &DeviceCommands::Prfen1Click);
    connect(LockBitssetzten1, &QAction::triggered, this, &DeviceCommands::LockBitssetzten1Click);
    connect(Einlesen1, &QAction::triggered, this, &DeviceCommands::Einlesen1Click);
    Main.SetLanguage(Main.State.Set.Language);
}

void DeviceCommands::Open() {
    Main.State.Com.OpenCom(Main.State.Set.AktPort, Main.State.Set.Baud);
}
void DeviceCommands::Close() {
    Main.State.Com.CloseCom();
}

void DeviceCommands::NoConnection() {
    Main.Dlg.Message(&Main, MsgIcon::Error,
                     Main.LKorr("Keine Verbindung zum Programmer --> COM-Port pruefen"));
}

bool DeviceCommands::RefuseEmptyImage() {
    if (Main.State.Mem.MemStopAdr >= MIN_DATA_ADR) return false;
    Main.Dlg.Message(&Main, MsgIcon::Error, Main.LKorr("Keine Daten im Puffer --> Daten laden."));
    return true;
}

void DeviceCommands::SetComPrt(int32_t Nr) {
    Main.StatusMsg->clear();
    Main.State.Set.AktPort = Nr;
    {
        BusyCursor Busy;
        Open();
        if (Main.State.Prog.TestProgrammerReady()) {
            // The slot list clears the status line, so "Bereit" comes after it.
            Main.Mi_LoadFileListClick();
            Main.StatusMsg->setText(Main.LKorr("Bereit"));
        } else {
            Main.StatusMsg->setText(Main.LKorr("Nicht bereit"));
        }
        Close();
    }
    Main.RefreshInfo();
}

void DeviceCommands::Verbindungprfen1Click() {
    Main.StatusMsg->clear();
    bool Ready = false;
    {
        BusyCursor Busy;
        Open();
        Ready = Main.State.Prog.TestProgrammerReady();
        if (Ready) {
            Main.Mi_LoadFileListClick();
            Open();
            // Leaves the target held in reset until a later command lets it go.
            Main.State.Prog.InitProgMode();
        }
        Main.StatusMsg->setText(Main.LKorr(Ready ? "Bereit" : "Nicht bereit"));
    }
    Main.RefreshInfo();
    if (Ready)
        Main.Dlg.Message(&Main, MsgIcon::Information, Main.LKorr("Programmer ist bereit"));
    else
        Main.Dlg.Message(&Main, MsgIcon::Error, Main.LKorr("Programmer nicht erkannt"));
    Close();
}

void DeviceCommands::Prozessorlschen1Click() {
    Main.StatusMsg->clear();
    Open();
    if (Main.State.Prog.TestProgrammerReady()) {
        if (Main.Dlg.Question(&Main, Main.LKorr("Soll der Prozessor wirklich geloescht werden !?!")))
            ShowOutcome(Main, EraseTarget(Main.State.Prog, Main.State.Set),
                        "AVR-Prozessor ist geloescht !!!");
    } else {
        NoConnection();
    }
    Close();
    Main.RefreshInfo();
}

void DeviceCommands::LockBitssetzten1Click() {
    Main.StatusMsg->clear();
    Open();
    if (Main.State.Prog.TestProgrammerReady()) {
        ShowOutcome(Main, LockTarget(Main.State.Prog, Main.State.Set, MENU_LOCK_BITS),
                    "Lock-Bits des AVR-Prozessors wurden gesetzt !!!");
    } else {
        NoConnection();
    }
    Close();
    Main.RefreshInfo();
}

void DeviceCommands::Programmieren2Click() {
    Main.StatusMsg->clear();
    if (!RefuseEmptyImage()) {
        Open();
        if (Main.State.Prog.TestProgrammerReady()) {
            Main.State.Prog.ReleaseReset();
            ProgAvr.SetLanguage(Main.State.Set.Language);
            ProgAvr.exec();
            Main.SetLanguage(Main.State.Set.Language);
            SetProzFileAss(Main.State.Set, Main.State.Folder);
        } else {
            NoConnection();
        }
        Close();
    }
    Main.RefreshInfo();
}

void DeviceCommands::Prfen1Click() {
    Main.StatusMsg->clear();
    if (RefuseEmptyImage()) return;
    Open();
    if (Main.State.Prog.TestProgrammerReady())
        VerifyAvr.exec();
    else
        NoConnection();
    Close();
}

void DeviceCommands::Einlesen1Click() {
    Main.StatusMsg->clear();
    Open();
    if (Main.State.Prog.TestProgrammerReady())
        FReadAvr.exec();
    else
        NoConnection();
    Close();
}

} // namespace vortan
