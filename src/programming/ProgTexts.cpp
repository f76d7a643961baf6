#include "programming/ProgTexts.h"

#include "config/LangText.h"

namespace vortan {
namespace {

constexpr TextPair PROG_TEXTS[] = {
    {"Datei wird neu geladen ....", "Reload file ..."},
    {"Prozessor löschen !!!", "Erase processor !!!"},
    {"Programmieren läuft ....", "Program is running ..."},
    {"Daten prüfen ....", "Compare data ..."},
    {"Fehler beim Prüfen !!!", "Test error !!!"},
    {"Lock - Bits gesetzt !!!", "Set lock - bits"},
    {"Reset freigeben !!!", "Reset off !!!"},
    {"Programmieren ohne Fehler beendet !!!", "Programming finished with no errors !!!"},
    {"Fehler beim Programmieren / Progr. abgebrochen !!!", "Programing error / programming canceled !!!"},
    {"Keine Verbindung um AVR-Prozessor", "Connection to AVR not ready"},
    {"Keine Verbindung zum Programmer", "Programmer not ready"},
    {"Unbekannter Prozessor-Code", "Unknown processor code"},
    {"--> keine Flash-Größe, nichts an den AVR gesendet !!!",
     "--> no flash size, nothing sent to the AVR !!!"},
    {"Bytes hinter dem Flash-Ende nicht programmiert", "bytes beyond the end of the flash not programmed"},
    {"Das Image ist größer als der Flash des Prozessors. Nur den Anfang programmieren?",
     "The image is larger than the processor's flash. Program only its beginning?"},
    {"Löschen vom Programmer nicht bestätigt", "Erase not confirmed by the programmer"},
    {"Lock-Bits vom Programmer nicht bestätigt", "Lock bits not confirmed by the programmer"},
    {"Keine Antwort bei Adresse", "No answer at address"},
    {"Abgebrochen bei Adresse", "Cancelled at address"},
    {"Zweites Einlesen weicht ab bei Adresse", "Second read differs at address"},
    {"AVR-Prozessor wurde beim Einlesen gelöscht", "The AVR was erased during the read"},
    {"Adresse im AVR nicht bestätigt", "Address in the AVR not confirmed"},
    {"--> Einlesen abgebrochen !!!", "--> read stopped !!!"},
    {"Alle Bytes 00 --> Prozessor gesperrt ? (Lock-Bits ?!?!)",
     "All bytes 00 --> processor locked ? (Lock-Bits ?!?!)"},
};

} // namespace

std::string ProgLKorr(int32_t Language, std::string_view S) {
    return LKorr(PROG_TEXTS, Untranslated::TextMissing, Language, S);
}

} // namespace vortan
