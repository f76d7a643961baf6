#include "cli/CliTexts.h"

#include "config/LangText.h"

#include <array>

namespace vortan::cli {
namespace {

constexpr std::array<TextPair, 23> TEXTS{{
    {"Keine Verbindung zum Programmer --> COM-Port pruefen",
     "No connection to the programmer --> check the COM port"},
    {"Kein Gerät für", "No device for"},
    {"Kein VORTAN am USB gefunden", "No VORTAN found on USB"},
    {"Keine Verbindung um AVR-Prozessor", "No connection to the AVR processor"},
    {"Keine Daten im Puffer --> Daten laden.", "No data in the buffer --> load data."},
    {"Unbekannter Prozessor", "Unknown processor"},
    {"Ungültige Fuse-Bytes", "Invalid fuse bytes"},
    {"Unbekanntes Format", "Unknown format"},
    {"Box: VORTAN im Bootloader", "Box: VORTAN in its bootloader"},
    {"Speicher", "Storage"},
    {"Ziel", "Target"},
    {"antwortet", "answers"},
    {"keine Antwort", "no answer"},
    {"Fehler beim Vergleich !!! (Lock-Bits ?!?!)", "Compare error !!! (Lock-Bits ?!?!)"},
    {"Daten stimmen mit Puffer ueberein !!!", "Data and buffer are equal !!!"},
    {"Alle Daten eingelesen und gespeichert !!!", "All data read and saved !!!"},
    {"AVR-Prozessor ist geloescht !!!", "AVR processor is erased !!!"},
    {"Lock-Bits des AVR-Prozessors wurden gesetzt !!!", "Lock bits of the AVR processor are set !!!"},
    {"FTDI-Geräte", "FTDI devices"},
    {"Abgebrochen: nicht alle Plätze gelöscht", "Cancelled: not every slot erased"},
    {"Alle Plätze gelöscht", "All slots erased"},
    {"Bootloader konnte nicht gestartet werden !!!", "The bootloader could not be started !!!"},
    {"VORTAN konnte nicht gestartet werden !!!", "The VORTAN could not be started !!!"},
}};

} // namespace

std::string CliText(int32_t Language, std::string_view German) {
    return LKorr(TEXTS, Untranslated::KeepGerman, Language, German);
}

} // namespace vortan::cli
