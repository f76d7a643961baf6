#include "update/UVortan2Update.h"

#include "base/WordCode.h"
#include "config/CoTypVar.h"
#include "protocol/Progrout.h"

namespace vortan {
namespace {

// The box's bootloader counts its page size in units of 16 words.
constexpr int32_t PAGE_SIZE_UNIT = 16;
constexpr uint16_t ERASE_WAIT = 3000;
constexpr uint16_t STEP_WAIT = 500;
constexpr uint16_t PAGE_WAIT = 50;

} // namespace

std::string UpdateResultText(int32_t Code, int32_t Language) {
    const bool En = Language == ENGLISH;
    switch (Code) {
    case UPDATE_NO_BOOTLOADER:
        return En ? "no contact to Vortan. Turn on Vortan"
                  : "Serieller Port nicht initialisierbar oder VORTAN nicht eingeschaltet";
    case UPDATE_ERASE_FAILED:
        return En ? "Error during erase memory" : "Fehler bei Speicher löschen";
    case UPDATE_PROG_FAILED:
        return En ? "Error during programming Vortan" : "Fehler bei der Programmierung des VORTAN";
    case UPDATE_NO_PAGE_SIZE:
        return En ? "The boot loader reports no page size --> VORTAN not changed"
                  : "Bootloader meldet keine Seitengroesse --> VORTAN nicht veraendert";
    case UPDATE_NO_FIRMWARE:
        return En ? "The file holds no firmware for the VORTAN --> VORTAN not changed"
                  : "Datei enthaelt keine Firmware fuer den VORTAN --> VORTAN nicht veraendert";
    default:
        return {};
    }
}

std::string UpdateIncompleteText(int32_t Language) {
    return Language == ENGLISH
               ? "Update incomplete: the VORTAN stays in its boot loader – run the update again"
               : "Update unvollständig: der VORTAN bleibt im Bootloader – Update wiederholen";
}

std::string UpdateSilentText(int32_t Language) {
    return Language == ENGLISH ? "The new firmware does not answer --> run the update again"
                               : "Die neue Firmware antwortet nicht --> Update wiederholen";
}

void Vortan2Update::Step(const char* German, const char* English) {
    Show.Status(Language == ENGLISH ? English : German, false);
    Show.ProcessEvents();
}

bool Vortan2Update::BL_Online() {
    Com.ClearInCom();
    Com.OutCom(BL_QUERY);
    int32_t R = Com.InCom();
    if (R != BOX_BL_PRESENT) {
        Com.DelayMs(STEP_WAIT);
        Com.ClearInCom();
        Com.OutCom(BL_QUERY);
        R = Com.InCom();
    }
    return R == BOX_BL_PRESENT;
}

int32_t Vortan2Update::GetPageSize() {
    Com.OutCom(BL_PAGE_SIZE);
    const int32_t R = Com.InCom();
    return R >= 0 ? R * PAGE_SIZE_UNIT : 0;
}

void Vortan2Update::ClearAvrProgPointer() {
    Com.OutCom(BL_POINTER_RESET);
    AktAdr = 0;
    Com.DelayMs(PAGE_WAIT);
}

bool Vortan2Update::EraseApplikation() {
    int32_t R = -1;
    for (int Attempt = 0; Attempt < 2 && R != BOX_ACK; ++Attempt) {
        Com.ClearInCom();
        ClearAvrProgPointer();
        Com.OutCom(BL_ERASE);
        Com.DelayMs(ERASE_WAIT);
        R = Com.InCom();
    }
    Com.ClearInCom();
    ClearAvrProgPointer();
    return R == BOX_ACK;
}

void Vortan2Update::SendWord(int32_t X1, int32_t X2) {
    const auto B1 = EncodeWordByte(static_cast<uint8_t>(X1));
    const auto B2 = EncodeWordByte(static_cast<uint8_t>(X2));
    Com.OutCom4Bt(B1[0], B1[1], B2[0], B2[1]);
}

void Vortan2Update::SendPageData(int32_t PS) {
    for (int32_t I = 0; I <= PS; ++I) {
        const int32_t X1 = Mem.ByteAt(AktAdr);
        const int32_t X2 = Mem.ByteAt(AktAdr + 1);
        AktAdr += 2;
        SendWord(X1, X2);
    }
}

bool Vortan2Update::ProgApplikation() {
    Com.OutCom(BL_PROG_PAGE);
    return Com.InCom() == BOX_ACK;
}

bool Vortan2Update::StartApp() {
    Com.ClearInCom();
    Com.OutCom(BL_START_APP);
    return Com.InCom() != BOX_NAK;
}

UpdateEnd Vortan2Update::FinishUpdate(int32_t Code) {
    if (Code == UPDATE_ERASE_FAILED || Code == UPDATE_PROG_FAILED) return UpdateEnd::StaysInBootloader;
    return StartApp() ? UpdateEnd::AppStarted : UpdateEnd::AppRefused;
}

int32_t Vortan2Update::ProgVortan2() {
    // A file without firmware would still cost the box its old one: the erase comes first.
    const bool NoData = Mem.MemStartAdr > Mem.MemStopAdr;
    if (NoData || Mem.MemStopAdr >= BOX_APP_SIZE) return UPDATE_NO_FIRMWARE;
    Step("  ", "  ");
    Com.DelayMs(100);
    Step("Verbindung mit VORTAN aufbauen", "Connect Vortan");
    Com.DelayMs(STEP_WAIT);
    if (!BL_Online()) return UPDATE_NO_BOOTLOADER;
    Step("Verbindung hergestellt", "Vortan connected");
    Com.DelayMs(STEP_WAIT);

    Com.ClearInCom();
    const int32_t PageSize = GetPageSize();
    // Empty pages would never reach the end of the image: stop while the old firmware is intact.
    if (PageSize <= 0) return UPDATE_NO_PAGE_SIZE;

    Step("Speicher im VORTAN2 loeschen ...", "Erase Vortan ...");
    Com.ClearInCom();
    if (!EraseApplikation()) return UPDATE_ERASE_FAILED;
    Step("Speicher ist geloescht", "Speicher ist geloescht");
    Com.DelayMs(STEP_WAIT);

    ClearAvrProgPointer();
    Show.Status(Language == ENGLISH ? "Program Vortan ..." : "Speicher im VORTAN2 programmieren ...", false);
    Show.Range(0, Mem.MemStopAdr);
    Show.Position(0);
    bool Ok = true;
    do {
        SendPageData(PageSize - 1);
        Com.DelayMs(PAGE_WAIT);
        Ok = ProgApplikation();
        Com.DelayMs(PAGE_WAIT);
        Show.Position(AktAdr);
        Show.ProcessEvents();
    } while (AktAdr <= Mem.MemStopAdr && Ok);
    if (!Ok) return UPDATE_PROG_FAILED;

    Show.Position(Mem.MemStopAdr - 1);
    Step("Speicher ist programmiert", "Programing finished");
    return UPDATE_OK;
}

} // namespace vortan
