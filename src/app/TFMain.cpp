#include "app/TFMain.h"

#include "base/FileRead.h"
#include "config/SettingsFile.h"
#include "formats/RWFiles.h"
#include "port/ComRt.h"
#include "protocol/LinkSession.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <system_error>

namespace vortan {
namespace {

// Shown only while the marker file exists.
const char* const SERVICE_ITEMS[] = {
    "MI_CopyRightTrenner", "MI_Copyright",
    "MI_SonderFkt",        "MI_Kesto",
    "MI_ProgRead",         "MI_QuickProg",
    "MI_Hexfile",          "MI_Intelextendedfile",
    "MI_Tektronixhexfile", "MI_Tektronixexthexfile",
    "MI_MotorolaS1file",   "MI_MotorolaS2file",
    "MI_MotorolaS3file",   "MHlpSig",
};

} // namespace

TFMain::TFMain(AppState& State, Dialogs& Dlg) : AppSt(State), Dlgs(Dlg) {
    setObjectName("FMain");
    setWindowTitle(QStringLiteral("VORTAN2  /  VORTAN3"));
    BuildMenus();
    BuildPanel();
    ConnectHandlers();
    resize(974, 482 + menuBar()->sizeHint().height());
    FormCreate();
}

void TFMain::ConnectHandlers() {
    for (int F = 0; F < FILE_FORMAT_COUNT; ++F)
        Guarded(FileTypItems[F], [this, F] { FileFormatClick(F); });
    for (QAction* Item : ProzItems)
        Guarded(Item, [this, Code = Item->data().toInt()] { ProzessorClick(Code); });
    Guarded(MI_Datei_Oeffnen, [this] { MI_Datei_OeffnenClick(); });
    Guarded(Beenden1, [this] { Beenden1Click(); });
    for (int N = 1; N <= QUICK_LIST_LEN; ++N)
        Guarded(FileNameItems[N - 1], [this, N] { FileNameClick(N); });
    Guarded(QPListeLoeschen_, [this] { QPListeLoeschen_Click(); });
    Guarded(DeutschEnglish1, [this] { DeutschEnglish1Click(); });
    Guarded(MI_DateiHinzuFuegen, [this] { MI_DateiHinzuFuegenClick(); });
    Guarded(MiDateiSpeichern, [this] { MiDateiSpeichernClick(); });
}

void TFMain::Guarded(QAction* Item, std::function<void()> Handler) {
    connect(Item, &QAction::triggered, this, [this, Handler = std::move(Handler)] {
        if (!IsBusy) Handler();
    });
}

void TFMain::SetStatus(const QString& Text) {
    StatusMsg->setText(Text);
}

void TFMain::OnMenuItem(const QString& Name, std::function<void()> Handler) {
    Guarded(findChild<QAction*>(Name), std::move(Handler));
}

QString TFMain::Status() const {
    return StatusMsg->text();
}

void TFMain::FormCreate() {
    AppSt.Com.CreateCom();
    if (const std::string Note = LoadDefaultData(AppSt.Set, AppSt.Folder); !Note.empty())
        Dlgs.Message(this, MsgIcon::Warning, QString::fromStdString(Note));
    AppSt.Set.Baud = 115200;
    {
        // Opening once at start finds a box on USB, which then stays open for the life of the
        // program; a COM port is closed again until a command's session needs it.
        const LinkSession Link(AppSt.Prog);
    }
    StatusMsg->clear();
    AppSt.Mem.InitMemRout();
    if (std::string_view(AppSt.Set.AktFileName) > std::string_view(" ")) {
        const std::string Error =
            LoadFile(AppSt.Mem, AppSt.Set.AktFileName, AppSt.Set.FileFormat, AppSt.Set.Language);
        if (!Error.empty())
            Dlgs.Message(this, MsgIcon::Error, QString::fromStdString(Error));
        else
            ShSigInfo();
    }
    SetLanguage(AppSt.Set.Language);
    for (int P = 0; P < PORT_ITEM_COUNT; ++P)
        SerItems[P]->setText(QString::fromStdString(GetPortName(P + 1)));
}

void TFMain::FormActivate() {
    // While a command talks to the box and lets events run, the link is not the window's.
    if (Activating || IsBusy) return;
    Activating = true;
    std::error_code Ec;
    ShowServiceItems(std::filesystem::exists(AppSt.MarkerFile, Ec));
    QCoreApplication::processEvents();
    if (!IsBusy) {
        // Opened first, so that a box on a COM port closed by the last command is found.
        LinkSession Link(AppSt.Prog, LinkSession::Identify::Yes);
        if (Link.Ready()) {
            // A box in its bootloader has no slot list; asking would raise an error box at every activation.
            if (AppSt.Set.ProgrTyp == VORTAN_ID) ReloadSlotList(Link);
            Link.Reopen();
            AppSt.Prog.InitProgMode();
            if (AppSt.TargetAfterLastRun == TargetAfterRun::Release) AppSt.Prog.ReleaseReset();
            StatusMsg->setText(LKorr("Bereit"));
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    }
    RefreshInfo();
    Activating = false;
}

void TFMain::FormCloseQuery() {
    if (!SaveDefaultData(AppSt.Set, AppSt.Folder))
        Dlgs.Message(this, MsgIcon::Warning,
                     QString::fromStdString(Msg(AppSt.Set.Language, "The settings could not be saved.",
                                                "Die Einstellungen konnten nicht gespeichert werden.")));
    AppSt.Com.DestroyCom();
}

bool TFMain::event(QEvent* E) {
    if (E->type() == QEvent::WindowActivate) FormActivate();
    return QMainWindow::event(E);
}

void TFMain::closeEvent(QCloseEvent* E) {
    // Closing would release the port layer under the running command.
    if (IsBusy) {
        E->ignore();
        return;
    }
    FormCloseQuery();
    E->accept();
}

void TFMain::Beenden1Click() {
    close();
}

void TFMain::ShowServiceItems(bool Visible) {
    std::vector<const char*> Names(std::begin(SERVICE_ITEMS), std::end(SERVICE_ITEMS));
    for (const MenuItemDesc& A : Added)
        if (A.ServiceOnly && *A.Name != 0) Names.push_back(A.Name);
    for (const char* Name : Names) {
        QObject* Item = findChild<QObject*>(Name);
        if (auto* M = qobject_cast<QMenu*>(Item))
            M->menuAction()->setVisible(Visible);
        else if (auto* A = qobject_cast<QAction*>(Item))
            A->setVisible(Visible);
    }
}

void TFMain::ShSigInfo() {
    const int32_t SigTyp = AppSt.Mem.Desc.SigTyp;
    const char* Text = SigTyp == 5                  ? "Sgnatur alt --> Bitte auf $A55507 wechseln"
                       : SigTyp == 6 || SigTyp == 7 ? "Sgnatur OK"
                                                    : "Keine Signatur --> Nicht programmierbar !!!";
    StatusMsg->setText(LKorr(Text));
}

} // namespace vortan
