#include "storage/FlSave.h"

#include "config/LangText.h"
#include "storage/SlotStream.h"

#include <algorithm>

namespace vortan {
namespace {

constexpr TextPair STORAGE_TEXTS[] = {
    {"Prog.-Flash ....   bitte keine Vortan-Taste druecken !!!",
     "Prog.-Flash ....   please press no key on Vortan !!!"},
    {"Keine Daten im Speicher --> Datei öffnen", "Error : No data in PC-RAM --> Open file"},
    {"Funktion nur für Vortan", "Function only for Vortan"},
    {"Daten in Programmer übertragen", "Tranfere data to programmer"},
    {"Vortan-Speicher loeschen", "Erase flash of Vortan"},
    {"Flash prüfen ....", "Check Flash ...."},
    {"Daten erfolgreich in Programmer uebertragen", "Data transfer successful"},
    {"Fehler bei Datenuebertragung", "Error during data transfer"},
    {"Falscher Programmer !!!", "Wrong programmer !!!"},
    {"Speicherbedarf zu gross (max. 130 KByte)", "Storage requirements too big (max. 130 KByte)"},
    {"Speicherbedarf zu gross (max. 523 KByte)", "Storage requirements too big (max. 523 KByte)"},
    {"Loeschen nicht bestaetigt --> abgebrochen bei Pos.", "Erase not confirmed --> stopped at memory"},
    {"Fehler bei Datenuebertragung --> Pos.", "Error during data transfer --> memory"},
    {"ist jetzt leer", "is now empty"},
    {"konnte nicht geloescht werden", "could not be erased"},
    {"Nach dem Loeschen nicht leer: Pos.", "Not empty after erasing: memory"},
    {"Pos.", "memory"},
    {"veraendert", "changed"},
    {"Liste der Pos. nicht lesbar", "memory list not readable"},
};

constexpr int32_t BAR_TOP = 256;

} // namespace

std::string FlSaveLKorr(int32_t Language, const std::string& S) {
    return LKorr(STORAGE_TEXTS, Untranslated::KeepGerman, Language, S);
}

std::string SlotSizeError(int32_t FlashCode, int32_t MemStopAdr) {
    const int32_t Cap = SlotCapacity(FlashCode);
    if (Cap < 0 || MemStopAdr <= Cap) return {};
    return FlashCode == 38 ? "Speicherbedarf zu gross (max. 130 KByte)"
                           : "Speicherbedarf zu gross (max. 523 KByte)";
}

bool SendVortan(LinkSession& L, const MemImage& Mem, const Settings& Set, int32_t FlNr, Progress& P,
                int32_t& PB) {
    const int32_t Lang = Set.Language;
    const int32_t Sector = FlNr - 1;
    L.Com.AppendLog("SendVortan :  ", FlNr);

    L.Prog.SendFlashSect(Sector);
    P.Status("Erase ....", false);
    P.ProcessEvents();
    L.Com.DelayMs(10);
    L.Prog.ClrFlashSektor();

    P.Status(FlSaveLKorr(Lang, "Prog.-Flash ....   bitte keine Vortan-Taste druecken !!!"), false);
    P.ProcessEvents();
    L.Com.DelayMs(100);
    L.Prog.ResetFlashProg(); // a failing reset shows at the first block
    L.Prog.SendFlashSect(Sector);

    TDatAry DA{};
    const auto Head = SlotHead(Mem, Set);
    int32_t J = 31;
    auto Put = [&](int32_t B) {
        J = (J + 1) & 31;
        DA[static_cast<std::size_t>(J)] = B;
        return J != 31 || L.Prog.WriteVortanByteInFlash(DA);
    };
    for (const uint8_t B : Head)
        if (!Put(B)) return false;

    const int32_t M = SlotStreamEnd(Mem.MemStopAdr);
    const int32_t PF = M / BAR_TOP;
    for (int32_t Adr = 0; Adr <= M; ++Adr) {
        if (!Put(Mem.ByteAt(Adr))) return false;
        if (PF > 0 && Adr % PF == 0) {
            P.Position(++PB);
            P.ProcessEvents();
        }
        if (P.CancelRequested()) return false;
    }

    if (!L.Prog.ProgFlashPageRest()) {
        P.Status("ProgFlashPageRest hat nicht funktioniert", true);
        return false;
    }
    P.Position(BAR_TOP - 1);
    P.Status(FlSaveLKorr(Lang, "Flash prüfen ...."), false);
    P.ProcessEvents();
    L.Com.DelayMs(1000);
    L.Prog.SendFlashSect(Sector);
    L.Prog.ResetFlashProg();
    if (!L.Prog.TestFlash(Sector)) {
        L.Com.AppendLog("TestFlashError", 0);
        return false;
    }
    L.Com.AppendLog("SendVortan Ende", 0);
    return true;
}

bool EraseVortan2Flash(LinkSession& L, int32_t FlNr) {
    L.Prog.SendFlashSect(FlNr - 1);
    const bool Erased = L.Prog.ClrFlashSektor();
    L.Com.DelayMs(100);
    return L.Prog.ResetFlashProg() && Erased;
}

namespace {

bool ReadSlotHead(LinkSession& L, int32_t Sector, std::array<uint8_t, SLOT_IMAGE_OFFSET>& Head) {
    if (!L.Prog.ResetFlashProg()) return false;
    L.Prog.SendFlashSect(Sector);
    TDatAry G{};
    for (std::size_t At = 0; At < Head.size(); At += 8) {
        if (!L.Prog.ReadByteFromFlash(G)) return false;
        for (std::size_t I = 0; I < 8; ++I)
            Head[At + I] = static_cast<uint8_t>(G[I]);
    }
    return true;
}

// The sector number goes out without an echo: a changed byte erases another slot, and the box
// confirms that erase too. The slot's header read back as erased flash is the evidence.
bool SlotHeaderErased(LinkSession& L, int32_t FlNr) {
    std::array<uint8_t, SLOT_IMAGE_OFFSET> Head{};
    return ReadSlotHead(L, FlNr - 1, Head) &&
           std::all_of(Head.begin(), Head.end(), [](uint8_t B) { return B == 0xFF; });
}

// The slots other than FlNr whose header differs from Before, as "4, 10"; a header that differs
// is read once more, so a byte changed on the way of the read alone does not name a slot.
bool ChangedSlots(LinkSession& L, const SlotHeads& Before, int32_t FlNr, std::string& Names) {
    for (int32_t Sector = 0; Sector < SLOT_COUNT; ++Sector) {
        if (Sector == FlNr - 1) continue;
        const auto& Was = Before[static_cast<std::size_t>(Sector)];
        std::array<uint8_t, SLOT_IMAGE_OFFSET> Now{};
        if (ReadSlotHead(L, Sector, Now) && Now == Was) continue;
        if (!ReadSlotHead(L, Sector, Now)) return false;
        if (Now != Was) Names += (Names.empty() ? "" : ", ") + std::to_string(Sector + 1);
    }
    return true;
}

// The box's own check of a slot only sums its bytes. A skip changed on its way into the page
// rest ($DD into $DC, both confirmed) does not move the box's write position, and everything
// behind it lands 32 bytes early with the same sum. The slot read back group by group is the
// evidence that it holds the stream: every whole block sent (the page rest writes no bytes).
bool SlotHoldsStream(LinkSession& L, const MemImage& Mem, const Settings& Set, int32_t FlNr) {
    const auto Head = SlotHead(Mem, Set);
    const int32_t Sent = (SLOT_IMAGE_OFFSET + SlotStreamEnd(Mem.MemStopAdr) + 1) / 32 * 32;
    const auto StreamAt = [&](int32_t I) {
        return I < SLOT_IMAGE_OFFSET ? Head[static_cast<std::size_t>(I)] : Mem.ByteAt(I - SLOT_IMAGE_OFFSET);
    };
    if (!L.Prog.ResetFlashProg()) return false;
    L.Prog.SendFlashSect(FlNr - 1);
    TDatAry G{};
    for (int32_t At = 0; At < Sent; At += 8) {
        if (!L.Prog.ReadByteFromFlash(G)) return false;
        for (int32_t I = 0; I < 8; ++I)
            if (G[static_cast<std::size_t>(I)] != StreamAt(At + I)) return false;
    }
    return true;
}

} // namespace

bool ReadSlotHeads(LinkSession& L, SlotHeads& Heads) {
    for (int32_t Sector = 0; Sector < SLOT_COUNT; ++Sector)
        if (!ReadSlotHead(L, Sector, Heads[static_cast<std::size_t>(Sector)])) return false;
    return true;
}

std::string ClearFailedSlot(LinkSession& L, int32_t FlNr, int32_t Language) {
    const bool Emptied = EraseVortan2Flash(L, FlNr);
    return FlSaveLKorr(Language, "Fehler bei Datenuebertragung --> Pos.") + " " + std::to_string(FlNr) + " " +
           FlSaveLKorr(Language, Emptied ? "ist jetzt leer" : "konnte nicht geloescht werden");
}

bool StoreSlot(LinkSession& L, const MemImage& Mem, const Settings& Set, int32_t FlNr, Progress& P,
               int32_t& PB, std::string& Failure) {
    const auto T = [&Set](const char* German) { return FlSaveLKorr(Set.Language, German); };
    SlotHeads Before{};
    if (!ReadSlotHeads(L, Before)) {
        Failure = T("Fehler bei Datenuebertragung") + " --> " + T("Liste der Pos. nicht lesbar");
        return false;
    }
    const bool Ok = SendVortan(L, Mem, Set, FlNr, P, PB) && SlotHoldsStream(L, Mem, Set, FlNr);
    // The write erased the slot first and may have left a header that reads as an image.
    if (!Ok) Failure = ClearFailedSlot(L, FlNr, Set.Language);
    std::string Changed;
    const bool Read = ChangedSlots(L, Before, FlNr, Changed);
    const std::string Other = !Read             ? T("Liste der Pos. nicht lesbar")
                              : Changed.empty() ? std::string()
                                                : T("Pos.") + " " + Changed + " " + T("veraendert");
    if (Other.empty()) return Ok;
    Failure = Ok ? T("Fehler bei Datenuebertragung") + " --> " + Other : Failure + ", " + Other;
    return false;
}

int32_t EraseAllSlots(LinkSession& L, Progress& P, int32_t Language) {
    for (int32_t I = 1; I <= SLOT_COUNT; ++I) {
        P.Position(I * 16);
        P.ProcessEvents();
        if (P.CancelRequested() || EraseVortan2Flash(L, I)) continue;
        P.Status(FlSaveLKorr(Language, "Loeschen nicht bestaetigt --> abgebrochen bei Pos.") + " " +
                     std::to_string(I),
                 true);
        return I;
    }
    if (P.CancelRequested()) return 0;
    for (int32_t I = 1; I <= SLOT_COUNT; ++I) {
        if (SlotHeaderErased(L, I)) continue;
        P.Status(FlSaveLKorr(Language, "Nach dem Loeschen nicht leer: Pos.") + " " + std::to_string(I), true);
        return I;
    }
    return 0;
}

} // namespace vortan
