// Construction of the main window's menu tree and information panel with their design texts.
#include "app/TFMain.h"
#include "config/Catalogue.h"
#include "ui/WindowKit.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vortan {
namespace {

// The object name is the key by which AddMenuItem finds a menu or an insertion point later, so it
// must stay unique and unchanged in the window. The caption is only a starting text.
QMenu* AddMenu(QMenuBar* Bar, const char* Name, const char* Caption) {
    QMenu* M = Bar->addMenu(QString::fromUtf8(Caption));
    M->setObjectName(Name);
    return M;
}

QMenu* AddMenu(QMenu* Parent, const char* Name, const char* Caption) {
    QMenu* M = Parent->addMenu(QString::fromUtf8(Caption));
    M->setObjectName(Name);
    return M;
}

// The caption is read as UTF-8 and copied into the action, so the caller may pass the buffer of a
// temporary string.
QAction* AddItem(QMenu* Parent, const QString& Name, const char* Caption) {
    QAction* A = Parent->addAction(QString::fromUtf8(Caption));
    A->setObjectName(Name);
    return A;
}

struct FileTypDesign {
    const char* Name;
    const char* Caption;
};

// The position in this table is the format number, because BuildMenus stores entry F in
// FileTypItems[F]. Reordering the rows would attach names and captions to the wrong formats.
constexpr std::array<FileTypDesign, FILE_FORMAT_COUNT> FILE_TYPES{{
    {"MI_Binaer", "Binär file"},
    {"MI_Hexfile", "HEX dump file"},
    {"MI_IntelHexstandard", "Intel standard file (HEX-File)"},
    {"MI_Intelextendedfile", "Intel extended file"},
    {"MI_Tektronixhexfile", "Tektronix hex file"},
    {"MI_Tektronixexthexfile", "Tektronix ext. hex file"},
    {"MI_MotorolaS1file", "Motorola S1 file"},
    {"MI_MotorolaS2file", "Motorola S2 file"},
    {"MI_MotorolaS3file", "Motorola S3 file"},
}};

// The background is painted only with auto-fill switched on; the palette alone would change just
// the text colour.
void Colour(QLabel* L, Qt::GlobalColor Text, Qt::GlobalColor Back) {
    QPalette P = L->palette();
    P.setColor(QPalette::WindowText, Text);
    P.setColor(QPalette::Window, Back);
    L->setPalette(P);
    L->setAutoFillBackground(true);
}

} // namespace

// Creates the tree from left to right and from top to bottom, in the order the user sees it. It
// must run before a feature calls AddMenuItem, which looks up its menu and its neighbour by name.
// No handler is connected here, and the German captions stay only until SetLanguage replaces them.
void TFMain::BuildMenus() {
    QMenuBar* Bar = menuBar();
    Bar->setObjectName("MainMenu1");

    Datei1 = AddMenu(Bar, "Datei1", "Datei");
    DateiTyp1 = AddMenu(Datei1, "DateiTyp1", "Datei - Typ");
    for (int F = 0; F < FILE_FORMAT_COUNT; ++F)
        FileTypItems[F] = AddItem(DateiTyp1, FILE_TYPES[F].Name, FILE_TYPES[F].Caption);
    // Every part of the catalogue, a separator between the families.
    MI_Prozessor = AddMenu(Datei1, "MI_Prozessor", "Prozessor");
    // The value -1 stands for no family yet and keeps a separator from appearing above the first
    // processor.
    int32_t Family = -1;
    for (const int32_t Code : ProzCodes()) {
        // The limits are tested in ascending order, so each family starts just after the previous
        // limit. A separator is added whenever the family changes: the sequence 0, 0, 1, 1, 3 gets
        // one before the third item and one before the fifth. The codes must therefore arrive
        // grouped by family.
        const int32_t ThisFamily = Code <= AT90END ? 0 : Code <= ATMEGAEND ? 1 : Code <= ATINYEND ? 2 : 3;
        if (Family >= 0 && ThisFamily != Family) MI_Prozessor->addSeparator();
        Family = ThisFamily;
        QAction* A = AddItem(MI_Prozessor, QStringLiteral("MI_Proz%1").arg(Code), GetProzName(Code).c_str());
        // RefreshInfo compares this number with the current processor to place the check mark.
        A->setData(Code);
        A->setCheckable(true);
        ProzItems.push_back(A);
    }
    MI_Datei_Oeffnen = AddItem(Datei1, "MI_Datei_Oeffnen", "Datei öffnen");
    Datei1->addSeparator();
    MSelPort = AddMenu(Datei1, "MSelPort", "Port einstellen");
    for (int P = 0; P < PORT_ITEM_COUNT; ++P)
        SerItems[P] = AddItem(MSelPort, QStringLiteral("SER%1").arg(P + 1), "");
    // The connection test and the port items' handlers belong to the device commands.
    Datei1->addSeparator();
    Beenden1 = AddItem(Datei1, "Beenden1", "Beenden");

    MI_QuickProg = AddMenu(Bar, "MI_QuickProg", "Quick-Prog.");
    // These items start without text. RefreshInfo gives each one its file name and hides those
    // whose entry is empty.
    for (int N = 0; N < QUICK_LIST_LEN; ++N)
        FileNameItems[N] = AddItem(MI_QuickProg, QStringLiteral("FileName%1").arg(N + 1), "");
    MI_QuickProg->addSeparator();
    QPListeLoeschen_ = AddItem(MI_QuickProg, "QPListeLoeschen_", "Quick-Prog.Liste löschen");

    // Filled by the programming, storage and update subsystems.
    MI_ProgRead = AddMenu(Bar, "MI_ProgRead", "Prog./Lesen");
    MI_DataInFlash = AddMenu(Bar, "MI_DataInFlash", "Daten übertragen");
    // Names count from 1 while the array counts from 0, so slot 1 is AVRDatenfrTasteItems[0].
    // SetLanguage builds the same names again to find the items, so both places must use the same
    // pattern.
    for (int N = 1; N <= SLOT_COUNT; ++N) {
        QAction* A = AddItem(MI_DataInFlash, QStringLiteral("AVRDatenfrTaste%1bertragen").arg(N), "");
        A->setText(QStringLiteral("AVR-Daten für Taste %1 übertragen").arg(N));
        AVRDatenfrTasteItems[N - 1] = A;
    }
    MI_DataInFlash->addSeparator();
    Mi_LoadFileList = AddItem(MI_DataInFlash, "Mi_LoadFileList", "Dateiliste aus Vortan2 laden");
    MI_DelProgFlash = AddItem(MI_DataInFlash, "MI_DelProgFlash", "Flash in Programmer loeschen");
    MenuItem2 = AddMenu(Bar, "MenuItem2", "Prog.Update");

    Hilfe1 = AddMenu(Bar, "Hilfe1", "Hilfe");
    Kabelbelegung1 = AddItem(Hilfe1, "Kabelbelegung1", "Kabelbelegung");
    MHlpSig = AddItem(Hilfe1, "MHlpSig", "Signature");
    MI_CopyRightTrenner = Hilfe1->addSeparator();
    MI_CopyRightTrenner->setObjectName("MI_CopyRightTrenner");
    MI_Copyright = AddItem(Hilfe1, "MI_Copyright", "Copyright");

    // This is an action directly on the menu bar, so a click triggers it at once without opening a
    // menu.
    DeutschEnglish1 = Bar->addAction(QStringLiteral("Deutsch/English"));
    DeutschEnglish1->setObjectName("DeutschEnglish1");

    MI_SonderFkt = AddMenu(Bar, "MI_SonderFkt", "Sonderfunktionen");
    MemoryDumpanzeigen1 = AddItem(MI_SonderFkt, "MemoryDumpanzeigen1", "Hauptspeicher anzeigen");
    MI_SonderFkt->addSeparator();
    MI_DateiHinzuFuegen = AddItem(MI_SonderFkt, "MI_DateiHinzuFuegen", "Datei hinzufuegen");
    MiDateiSpeichern = AddItem(MI_SonderFkt, "MiDateiSpeichern", "Datei sichern");

    // The fader console's item goes in front of this menu.
    MI_Kesto = AddMenu(Bar, "MI_Kesto", "Kesto");
}

// Builds the widgets first and nests the layouts afterwards. The central widget's font is set
// before its labels exist and reaches them by inheritance.
void TFMain::BuildPanel() {
    auto* Central = new QWidget(this);
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(16);
    F.setBold(true);
    Central->setFont(F);
    QPalette P = Central->palette();
    P.setColor(QPalette::WindowText, Qt::black);
    Central->setPalette(P);
    setCentralWidget(Central);

    LSVersion = NewLabel(Central, "LSVersion", "Vers.: 6.08");
    Colour(LSVersion, Qt::white, Qt::red);
    LSVersion->setContentsMargins(6, 2, 6, 2);

    Bevel1 = new QFrame(Central);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Raised);
    Bevel1->setMinimumSize(585, 273);

    Label1 = NewLabel(Bevel1, "Label1", "I  n  f  o");
    Colour(Label1, Qt::white, Qt::blue);
    Label1->setAlignment(Qt::AlignCenter);

    // Value is a reference to the window's own pointer member, so the loop below can create the
    // label and store it in that member through the table.
    struct Row {
        const char* Caption;
        const char* CaptionText;
        QLabel*& Value;
        const char* ValueName;
        bool GapBefore;
    };
    const Row ROWS[] = {
        {"Label2", "Dateiname ", FileName, "FileName", false},
        {"Label3", "Datei - Typ ", FileTyp, "FileTyp", false},
        {"Label4", "Prozessor ", ProzessorTyp, "ProzessorTyp", true},
        {"Label5", "Speichergröße ", ProzessorSize, "ProzessorSize", false},
        {"Label20", "Fuse-Einstellung", FuseSetting, "FuseSetting", false},
        {"Label10", "Daten im Puffer", MemSize, "MemSize", true},
        {"Label17", "Daten-Info", LSDataInfo, "LSDataInfo", false},
        {"Label15", "Port-Info", LPortInfo, "LPortInfo", true},
        {"Label14", "Programmer-Typ", LSProgTyp, "LSProgTyp", false},
        {"Label12", "Status Info", StatusMsg, "StatusMsg", true},
    };
    auto* Grid = new QGridLayout;
    Grid->setContentsMargins(16, 4, 16, 12);
    Grid->setHorizontalSpacing(8);
    Grid->setVerticalSpacing(2);
    Grid->setColumnStretch(2, 1);
    int GridRow = 0;
    for (const Row& R : ROWS) {
        // A gap takes a grid row of its own, 8 pixels high, and moves the following rows down. The
        // first two entries use rows 0 and 1; the processor's gap takes row 2 and its label row 3.
        // The last entry, the status, ends up in row 13.
        if (R.GapBefore) Grid->setRowMinimumHeight(GridRow++, 8);
        Grid->addWidget(NewLabel(Bevel1, R.Caption, R.CaptionText), GridRow, 0);
        Grid->addWidget(new QLabel(QStringLiteral(":"), Bevel1), GridRow, 1);
        R.Value = NewLabel(Bevel1, R.ValueName, "");
        R.Value->setMinimumWidth(360);
        Grid->addWidget(R.Value, GridRow, 2);
        ++GridRow;
    }
    // The grid has no parent until it is added here. Its labels were already created as children
    // of Bevel1, the widget that this layout manages.
    auto* PanelBox = new QVBoxLayout(Bevel1);
    PanelBox->setContentsMargins(1, 1, 1, 1);
    PanelBox->addWidget(Label1);
    PanelBox->addLayout(Grid);
    PanelBox->addStretch();

    // The stretches take up the spare space: the version label stays at the upper right and the
    // panel at the lower left when the window grows.
    auto* Top = new QHBoxLayout;
    Top->addStretch();
    Top->addWidget(LSVersion);
    auto* Bottom = new QHBoxLayout;
    Bottom->addWidget(Bevel1);
    Bottom->addStretch();
    auto* Outer = new QVBoxLayout(Central);
    Outer->setContentsMargins(40, 12, 16, 40);
    Outer->addLayout(Top);
    Outer->addStretch();
    Outer->addLayout(Bottom);
}

// Finds the menu by object name, or takes the menu bar when the name is empty, and inserts the new
// action there. A named menu must already exist, because the result is used without a check. The
// item is also recorded in Added, from which SetLanguage later takes its captions.
QAction* TFMain::AddMenuItem(const MenuItemDesc& Item, std::function<void()> Handler) {
    QWidget* Menu = *Item.Menu == 0 ? static_cast<QWidget*>(menuBar()) : findChild<QMenu*>(Item.Menu);
    QAction* Before = nullptr;
    if (Item.Before != nullptr) {
        QObject* B = findChild<QObject*>(Item.Before);
        // A submenu is represented in its parent by its menuAction, so that action is the
        // insertion point. If the neighbour is not given or not found, Before stays null and Qt
        // appends the item at the end.
        if (auto* M = qobject_cast<QMenu*>(B))
            Before = M->menuAction();
        else
            Before = qobject_cast<QAction*>(B);
    }
    auto* A = new QAction(Menu);
    A->setObjectName(QString::fromLatin1(Item.Name));
    A->setSeparator(Item.Separator);
    Menu->insertAction(Before, A);
    Added.push_back(Item);
    // A separator has neither caption nor handler; a Handler passed with one is dropped.
    if (!Item.Separator) {
        // German is the fallback for every language value other than ENGLISH.
        A->setText(QString::fromUtf8(AppSt.Set.Language == ENGLISH ? Item.English : Item.German));
        Guarded(A, std::move(Handler));
    }
    return A;
}

} // namespace vortan
