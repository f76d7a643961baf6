#include "cli/CliTexts.h"

#include "config/LangText.h"

#include <array>

namespace vortan::cli {
namespace {

constexpr std::array<TextPair, 63> TEXTS{{
    {"Option ohne Wert", "option takes no value"},
    {"Unbekannter Befehl", "unknown command"},
    {"Ungültiger Wert", "bad value"},
    {"Option braucht einen Wert", "option needs a value"},
    {"Option doppelt angegeben", "option given twice"},
    {"Unbekannte Option", "unknown option"},
    {"Kein Befehl", "no command"},
    {"Falsche Zahl von Argumenten", "wrong number of arguments"},
    {"Format am Namen nicht erkennbar --> angeben mit", "format not known by the name --> give"},
    {"Mehr mit", "Try"},
    {"Prüfen", "Verify"},
    {"Lesen", "Read"},
    {"Platz muss 1–16 sein", "slot must be 1–16"},
    {"Bereich muss flash, ram oder box-flash sein", "area must be flash, ram or box-flash"},
    {"Sektor muss 0–127 sein", "sector must be 0–127"},
    {"Adresse muss hexadezimal 0–FFFFFF sein", "address must be hex 0–FFFFFF"},
    {"  Adresse   AVR-Daten", "  Address   AVR data"},
    {"  Adresse   VORTAN-RAM Daten", "  Address   VORTAN RAM data"},
    {"  Adresse   VORTAN-Flash Daten", "  Address   VORTAN flash data"},
    {"  Adresse   Intel-HEX Daten der Datei", "  Address   Intel HEX data of the file"},
    {"Keine Verbindung zum Programmer --> COM-Port pruefen",
     "No connection to the programmer --> check the COM port"},
    {"Kein Gerät für", "No device for"},
    {"Kein Gerät", "No device"},
    {"Programmordner fehlt", "No such program folder"},
    {"Unbekannter Prozessor --> vortan-cli parts zeigt die Namen",
     "Unknown part --> vortan-cli parts lists the names"},
    {"--fuses und --no-fuses schließen sich aus", "--fuses and --no-fuses exclude each other"},
    {"Kein Prozessor genannt --> --proc NAME angeben, oder ein Descriptor-Block in der Datei oder ein "
     "Eintrag in "
     "PrFileAssW.TXT nennt ihn (vortan-cli parts zeigt die Namen)",
     "No part named --> give --proc NAME, or a descriptor block in the file or a record in PrFileAssW.TXT "
     "names it "
     "(vortan-cli parts lists the names)"},
    {"Das Image ist größer als der Flash --> nichts programmiert",
     "The image is larger than the flash --> nothing programmed"},
    {"Prozessor", "Part"},
    {"Fuses", "Fuses"},
    {"nicht geschrieben", "not written"},
    {"Fuses und Lock-Bits geschrieben, nicht prüfbar", "fuses and lock bits written, not verifiable"},
    {"Fuses geschrieben, nicht prüfbar", "fuses written, not verifiable"},
    {"Lock-Bits geschrieben, nicht prüfbar", "lock bits written, not verifiable"},
    {"Phase", "Phase"},
    {"Adresse", "Address"},
    {"Ursache", "Cause"},
    {"Vergleich abgebrochen", "Compare cancelled"},
    {"Datei nicht schreibbar", "File cannot be written"},
    {"Kein VORTAN am USB gefunden", "No VORTAN found on USB"},
    {"Keine Verbindung um AVR-Prozessor", "No connection to the AVR processor"},
    {"Keine Daten im Puffer --> Daten laden.", "No data in the buffer --> load data."},
    {"Unbekannter Prozessor", "Unknown processor"},
    {"Ungültige Fuse-Bytes", "Invalid fuse bytes"},
    {"Mehr Fuse-Bytes als der Prozessor hat", "More fuse bytes than the part has"},
    {"Kein Prozessor genannt --> --proc NAME angeben (vortan-cli parts zeigt die Namen)",
     "No part named --> give --proc NAME (vortan-cli parts lists the names)"},
    {"--proc gilt nur für flash", "--proc applies to flash only"},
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
