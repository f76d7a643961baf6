// The main window's texts in both languages and the language switch.
#include "app/TFMain.h"
#include "config/LangText.h"
#include "ui/Captions.h"

#include <QLabel>

namespace vortan {
namespace {

// The German text doubles as the lookup key. RefreshInfo, for example, passes "Prozessor-Speicher
// zu klein !!!" to LKorr, so a change to such a text must be made here and at the caller together.
constexpr TextPair MESSAGES[] = {
    {"Keine Daten im Puffer --> Daten laden.", "No data in buffer --> load file"},
    {"Keine Verbindung zum Programmer --> COM-Port pruefen",
     "No connection to the programmer --> check the COM port"},
    {"Soll der Prozessor wirklich geloescht werden !?!", "Erase the processor --> are you sure !?!"},
    {"AVR-Prozessor ist geloescht !!!", "The AVR processor is erased !!!"},
    {"Lock-Bits des AVR-Prozessors wurden gesetzt !!!", "Lock - bits are set !!!"},
    {"Programmer nicht erkannt", "Programmer not found"},
    {"Programmer ist bereit", "Programmer ready"},
    {"Prozessor-Speicher zu klein !!!", "Memory of processor to small !!!"},
    {"Sind Sie sicher ?", "Are you sure ?"},
    {"Bereit", "Ready"},
    {"Nicht bereit", "Not Ready"},
    {"Bootloader konnte nicht gestartet werden !!!", "Bootloader could not be started !!!"},
    {"ON-Taste waehrend UPDATE gedrueckt halten", "Press and hold the ON button during UPDATE"},
    {"VORTAN konnte nicht gestartet werden !!!", "Application error !!!"},
};

// The items that features add bring their own texts.
constexpr CaptionText CAPTIONS[] = {
    {"Datei1", "Datei", "File"},
    {"MI_Datei_Oeffnen", "Datei oeffnen", "Open file"},
    {"DateiTyp1", "Datei - Typ", "Type of file"},
    {"MI_Prozessor", "Prozessor", "Processor"},
    {"MSelPort", "Port einstellen", "Choose COM - port"},
    {"Beenden1", "Beenden", "Exit"},
    {"MI_QuickProg", "Quick-Prog.", "Quick-Prog."},
    {"QPListeLoeschen_", "Quick-Prog.Liste loeschen", "Delete Quick-Prog. list"},
    {"MI_ProgRead", "Prog./Lesen", "Prog/Read"},
    {"MemoryDumpanzeigen1", "Hauptspeicher anzeigen", "Show main memory"},
    {"MI_DataInFlash", "Daten uebertragen", "Transfer file"},
    {"Mi_LoadFileList", "Dateiliste aus VORTAN laden", "Load file list"},
    {"MI_DelProgFlash", "Alle Dateien im VORTAN loeschen", "Erase all 16 files"},
    {"Hilfe1", "Hilfe", "Help"},
    {"Kabelbelegung1", "Kabelbelegung", "Program connector"},
    {"DeutschEnglish1", "<Deutsch>/English", "German/<English>"},
    {"MI_SonderFkt", "Sonderfunktionen", "Special"},
    {"Label2", "Dateiname", "File name"},
    {"Label3", "Datei-Typ", "Type of file"},
    {"Label4", "Prozessor", "Processor"},
    {"Label5", "Speichergr.", "Size of memory"},
    {"Label20", "Fuse-Einstellung", "Fuse set"},
    {"Label10", "Daten im Puffer", "Data in buffer"},
    {"Label17", "Daten-Info", "Data - info"},
    {"Label15", "Port-Info", "Port - info"},
    {"Label14", "Programmer-Typ", "Type of Progr."},
    {"Label12", "Status-Info", "Status - info"},
};

} // namespace

// The namespace qualifier is required: inside the class, the plain name would find this
// one-argument member and hide the free function.
QString TFMain::LKorr(const std::string& S) const {
    return QString::fromStdString(vortan::LKorr(MESSAGES, Untranslated::KeepGerman, AppSt.Set.Language, S));
}

// Only changes texts; the caller stores the language in the settings. The fixed captions come from
// the table, feature items from their own descriptions and the slot items from numbered patterns.
// A value that is neither DEUTSCH nor ENGLISH stops after the first step, so feature and slot
// items keep their captions.
void TFMain::SetLanguage(int32_t Lang) {
    SetCaptions(*this, CAPTIONS, Lang);
    if (Lang != DEUTSCH && Lang != ENGLISH) return;
    for (const MenuItemDesc& A : Added)
        if (!A.Separator)
            SetCaption(*this, QString::fromLatin1(A.Name),
                       QString::fromUtf8(Lang == DEUTSCH ? A.German : A.English));
    // This also replaces the file names that ReloadSlotList puts on the slot items; they return
    // when the list is next read from the box. With N = 3 the English caption is "Transfer file to
    // memory: 3".
    for (int N = 1; N <= SLOT_COUNT; ++N) {
        const QString Text = Lang == DEUTSCH ? QStringLiteral("Prog.-Daten in Pos. %1 speichern").arg(N)
                                             : QStringLiteral("Transfer file to memory: %1").arg(N);
        SetCaption(*this, QStringLiteral("AVRDatenfrTaste%1bertragen").arg(N), Text);
    }
}

// Any stored value other than DEUTSCH switches to DEUTSCH, so an unexpected setting is put right
// by one click. The setting changes first because LKorr and AddMenuItem read it from there. The
// status row is cleared, as its text may still be in the previous language.
void TFMain::DeutschEnglish1Click() {
    AppSt.Set.Language = AppSt.Set.Language == DEUTSCH ? ENGLISH : DEUTSCH;
    SetLanguage(AppSt.Set.Language);
    StatusMsg->clear();
}

} // namespace vortan
