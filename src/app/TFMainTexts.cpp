// The main window's texts in both languages and the language switch.
#include "app/Captions.h"
#include "app/TFMain.h"
#include "config/LangText.h"

#include <QLabel>

namespace vortan {
namespace {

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
    {"Daten erfolgreich in Programmer uebertragen", "Data transfer successful"},
    {"Fehler bei Datenuebertragung", "Error during data transfer"},
    {"Falscher Programmer !!!", "Wrong programmer !!!"},
    {"Bootloader konnte nicht gestartet werden !!!", "Bootloader could not be started !!!"},
    {"ON-Taste waehrend UPDATE gedrueckt halten", "Press and hold the ON button during UPDATE"},
    {"VORTAN konnte nicht gestartet werden !!!", "Application error !!!"},
    {"Speicherbedarf zu gross (max. 130 KByte)", "Storage requirements too big (max. 130 KByte)"},
    {"Speicherbedarf zu gross (max. 523 KByte)", "Storage requirements too big (max. 523 KByte)"},
};

// Items that other subsystems hang into the tree are listed too; they take their texts
// as soon as they exist.
constexpr CaptionText CAPTIONS[] = {
    {"Datei1", "Datei", "File"},
    {"MI_Datei_Oeffnen", "Datei oeffnen", "Open file"},
    {"DateiTyp1", "Datei - Typ", "Type of file"},
    {"MSelPort", "Port einstellen", "Choose COM - port"},
    {"Verbindungprfen1", "Verbindung pruefen", "Test line"},
    {"Beenden1", "Beenden", "Exit"},
    {"MI_QuickProg", "Quick-Prog.", "Quick-Prog."},
    {"QPListeLoeschen_", "Quick-Prog.Liste loeschen", "Delete Quick-Prog. list"},
    {"MI_ProgRead", "Prog./Lesen", "Prog/Read"},
    {"Prozessorlschen1", "Loeschen", "Erase"},
    {"Programmieren2", "Programmieren", "Program"},
    {"Prfen1", "Mit Puffer vergleichen", "Compare with buffer"},
    {"LockBitssetzten1", "Lock-Bits setzen", "Set Lock-Bits"},
    {"Einlesen1", "Einlesen", "Read"},
    {"MemoryDumpanzeigen1", "Hauptspeicher anzeigen", "Show main memory"},
    {"ProgOverDMX", "Prog. ueber DMX", "Prog. over DMX"},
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

QString TFMain::LKorr(const std::string& S) const {
    return QString::fromStdString(vortan::LKorr(MESSAGES, Untranslated::KeepGerman, State.Set.Language, S));
}

void TFMain::SetLanguage(int32_t Lang) {
    SetCaptions(*this, CAPTIONS, Lang);
    if (Lang != DEUTSCH && Lang != ENGLISH) return;
    for (int N = 1; N <= SLOT_COUNT; ++N) {
        const QString Text = Lang == DEUTSCH ? QStringLiteral("Prog.-Daten in Pos. %1 speichern").arg(N)
                                             : QStringLiteral("Transfer file to memory: %1").arg(N);
        SetCaption(*this, QStringLiteral("AVRDatenfrTaste%1bertragen").arg(N), Text);
    }
}

void TFMain::DeutschEnglish1Click() {
    State.Set.Language = State.Set.Language == DEUTSCH ? ENGLISH : DEUTSCH;
    SetLanguage(State.Set.Language);
    StatusMsg->clear();
}

} // namespace vortan
