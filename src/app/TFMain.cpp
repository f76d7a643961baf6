#include "app/TFMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <system_error>

#include "config/SettingsFile.h"
#include "formats/FileText.h"
#include "formats/RWFiles.h"
#include "port/ComRt.h"

namespace vortan {
namespace {

// Shown only while the marker file exists.
const char* const SERVICE_ITEMS[] = {
    "MI_CopyRightTrenner", "MI_Copyright", "MI_SonderFkt", "MI_FaderPult",
    "MI_Kesto", "MI_ProgRead", "MI_QuickProg", "MI_Hexfile",
    "MI_Intelextendedfile", "MI_Tektronixhexfile", "MI_Tektronixexthexfile", "MI_MotorolaS1file",
    "MI_MotorolaS2file", "MI_MotorolaS3file", "MHlpSig",
};

} // namespace

TFMain::TFMain(AppState& State, Dialogs& Dlg) : State(State), Dlg(Dlg) {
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
        connect(FileTypItems[F], &QAction::triggered, this, [this, F] { FileFormatClick(F); });
    connect(MI_Datei_Oeffnen, &QAction::triggered, this, &TFMain::MI_Datei_OeffnenClick);
    connect(Beenden1, &QAction::triggered, this, &TFMain::Beenden1Click);
    for (int N = 1; N <= QUICK_LIST_LEN; ++N)
        connect(FileNameItems[N - 1], &QAction::triggered, this, [this, N] { FileNameClick(N); });
    connect(QPListeLoeschen_, &QAction::triggered, this, &TFMain::QPListeLoeschen_Click);
    connect(DeutschEnglish1, &QAction::triggered, this, &TFMain::DeutschEnglish1Click);
    connect(MI_DateiHinzuFuegen, &QAction::triggered, this, &TFMain::MI_DateiHinzuFuegenClick);
    connect(MiDateiSpeichern, &QAction::triggered, this, &TFMain::MiDateiSpeichernClick);
}

void TFMain::FormCreate() {
    State.Com.CreateCom();
    LoadDefaultData(State.Set, State.Folder);
    State.Set.Baud = 115200;
    State.Com.OpenCom(State.Set.AktPort, State.Set.Baud);
    StatusMsg->clear();
    State.Mem.InitMemRout();
    if (std::string_view(State.Set.AktFileName) > std::string_view(" ")) {
        const std::string Error = LoadFile(State.Mem, State.Set.AktFileName, State.Set.FileFormat,
                                           State.Set.Language);
        if (!Error.empty()) Dlg.Message(this, MsgIcon::Error, QString::fromStdString(Error));
        else ShSigInfo();
    }
    SetLanguage(State.Set.Language);
    for (int P = 0; P < PORT_ITEM_COUNT; ++P) SerItems[P]->setText(QString::fromStdString(GetPortName(P + 1)));
}

void TFMain::FormActivate() {
    if (Activating) return;
    Activating = true;
    std::error_code Ec;
    ShowServiceItems(std::filesystem::exists(State.MarkerFile, Ec));
    QCoreApplication::processEvents();
    // Opened first, so that a box on a COM port closed by the last command is found.
    State.Com.OpenCom(State.Set.AktPort, State.Set.Baud);
    if (State.Prog.TestProgrammerReady()) {
        State.Com.OpenCom(State.Set.AktPort, State.Set.Baud);
        State.Prog.InitProgMode();
        StatusMsg->setText(LKorr("Bereit"));
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    State.Com.CloseCom();
    RefreshInfo();
    Activating = false;
}

void TFMain::FormCloseQuery() {
    if (!SaveDefaultData(State.Set, State.Folder))
        Dlg.Message(this, MsgIcon::Warning,
                    QString::fromStdString(Msg(State.Set.Language, "The settings could not be saved.",
                                               "Die Einstellungen konnten nicht gespeichert werden.")));
    State.Com.DestroyCom();
}

bool TFMain::event(QEvent* E) {
    if (E->type() == QEvent::WindowActivate) FormActivate();
    return QMainWindow::event(E);
}

void TFMain::closeEvent(QCloseEvent* E) {
    FormCloseQuery();
    E->accept();
}

void TFMain::Beenden1Click() { close(); }

void TFMain::ShowServiceItems(bool Visible) {
    for (const char* Name : SERVICE_ITEMS) {
        QObject* Item = findChild<QObject*>(Name);
        if (auto* M = qobject_cast<QMenu*>(Item)) M->menuAction()->setVisible(Visible);
        else if (auto* A = qobject_cast<QAction*>(Item)) A->setVisible(Visible);
    }
}

void TFMain::ShSigInfo() {
    const int32_t SigTyp = State.Mem.Desc.SigTyp;
    const char* Text = SigTyp == 5                  ? "Sgnatur alt --> Bitte auf $A55507 wechseln"
                       : SigTyp == 6 || SigTyp == 7 ? "Sgnatur OK"
                                                    : "Keine Signatur --> Nicht programmierbar !!!";
    StatusMsg->setText(LKorr(Text));
}

} // namespace vortan
