#include "storage/SlotTransfer.h"

#include "config/PersistFiles.h"
#include "config/SettingsFile.h"
#include "formats/RWFiles.h"
#include "storage/FlSave.h"

namespace vortan {
namespace {

// The write with its window; false when the box's check did not pass or another slot changed.
// A write that began and failed leaves in Failure the message that says what became of the slots.
bool SendDataInFlash(LinkSession& Link, const SlotJob& J, int32_t FlNr, SlotTransferView& V,
                     std::string& Failure) {
    if (J.Mem.MemStopAdr <= 5) {
        V.ErrorBox(FlSaveLKorr(J.S.Language, "Keine Daten im Speicher --> Datei öffnen"));
        return false;
    }
    int32_t PB = 1;
    V.ShowWindow("Daten in Programmer übertragen", "---");
    const bool Ok = J.S.ProgrTyp == VORTAN_ID && StoreSlot(Link, J.Mem, J.S, FlNr, V.Window(), PB, Failure);
    V.HideWindow();
    return Ok;
}

} // namespace

bool SlotFits(const SlotJob& J, SlotTransferView& V) {
    const std::string TooBig = SlotSizeError(J.S.FlashCode, J.Mem.MemStopAdr);
    if (TooBig.empty()) return true;
    V.ErrorBox(FlSaveLKorr(J.S.Language, TooBig));
    return false;
}

bool DatenInFlashSenden(LinkSession& Link, const SlotJob& J, int32_t FlNr, SlotTransferView& V) {
    Settings& S = J.S;
    const auto T = [&S](const char* German) { return FlSaveLKorr(S.Language, German); };
    // The slot gets the file as it is on disk now.
    const std::string LoadError = LoadFile(J.Mem, S.AktFileName, S.FileFormat, S.Language);
    V.RefreshInfo();
    if (!LoadError.empty()) {
        V.MainStatus(LoadError);
        V.PlainBox(LoadError);
        return false;
    }
    if (S.ProgrTyp != VORTAN_ID) {
        V.ErrorBox(T("Falscher Programmer !!!"));
        V.MainStatus(T("Falscher Programmer !!!"));
        return false;
    }
    // Against the storage code the box has just reported, for the image as it was just loaded.
    if (!SlotFits(J, V)) return false;
    std::string Failure;
    const bool Ok = SendDataInFlash(Link, J, FlNr, V, Failure);
    if (Ok) {
        // The list is read first: reading it clears the status line.
        V.ReloadSlotList(Link);
        V.MainStatus(T("Daten erfolgreich in Programmer uebertragen"));
        if (J.RecordFile) SetProzFileAss(S, J.Folder);
        SetAktFileInQuickList(S);
    } else {
        const std::string Text = Failure.empty() ? T("Fehler bei Datenuebertragung") : Failure;
        // The list shows the emptied slot; reading it clears the status line.
        if (!Failure.empty()) V.ReloadSlotList(Link);
        V.MainStatus(Text);
        V.ErrorBox(Text);
    }
    V.WindowLanguage();
    return Ok;
}

} // namespace vortan
