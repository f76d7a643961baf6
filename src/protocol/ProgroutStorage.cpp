// Storage flash and box RAM commands.
#include "base/CodePage.h"
#include "protocol/Progrout.h"

#include <algorithm>

namespace vortan {

bool Progrout::Status(int32_t Cmd) {
    Com.OutCom(Cmd);
    return Com.InCom() == BOX_ACK;
}

void Progrout::SendFlashSect(int32_t Sector) {
    SendBytes({0xE4, Sector & 0x7F});
}

bool Progrout::ClrFlashSektor() {
    Com.OutCom(0xD5);
    return Com.InComDly(FLASH_LONG_WAIT) == BOX_ACK;
}

bool Progrout::ResetFlashProg() {
    return Status(0xD9);
}

bool Progrout::MoveDatInFlashPageAndProg() {
    return Status(0xDA);
}

bool Progrout::ProgFlashPageRest() {
    return Status(0xDC);
}

bool Progrout::WriteVortanByteInFlash(TDatAry DA) {
    // Erased flash is never rewritten: a skip stands in for an all-$FF block.
    if (std::all_of(DA.begin(), DA.end(), [](int32_t B) { return B == 255; })) return Status(0xDD);
    int32_t CS = 0;
    for (const int32_t B : DA)
        CS = (CS + B) & 0xFF;
    int32_t R = -1;
    for (int32_t Budget = FLASH_BLOCK_ATTEMPTS; Budget > 0 && R != CS; --Budget) {
        Com.OutCom32DBt(0xE7, DA);
        R = Com.InCom();
        if (R == CS) break;
        Com.AppendLog("Prüfsumme Ist  : ", R);
        Com.AppendLog("Prüfsumme Soll : ", CS);
        // The box may have taken part of the block as commands: bring it back to a known state.
        SendBytes({0xAA, 0x55, 0x5A, 0xA5, 0xC0, 0xC0, 0xC0});
        Com.ClearInCom();
    }
    const bool Result = R == CS && MoveDatInFlashPageAndProg();
    if (Com.DbgOn) Com.AppendLog("Prüfsumme : ", R);
    return Result;
}

bool Progrout::TestFlash(int32_t Sector) {
    Com.DelayMs(1000);
    SendBytes({0xE8, Sector});
    Com.DelayMs(1000);
    return Com.InComDly(FLASH_LONG_WAIT) == BOX_ACK;
}

bool Progrout::ReadByteFromFlash(TDatAry& DA) {
    Com.OutCom(0xD6);
    int32_t Sum = 0;
    for (int I = 0; I < 8; ++I) {
        DA[I] = Com.InComFst();
        Sum += DA[I];
    }
    return Com.InCom() == (Sum & 0xFF);
}

int32_t Progrout::ReadVortanRam() {
    Com.OutCom(0xC3);
    return Com.InCom();
}

void Progrout::SetRamAdr(int32_t Adr) {
    SendBytes({0xE0, Adr & 0x7F, 0xE1, (Adr >> 7) & 0x7F});
}

bool Progrout::ReadFileListFromVortan() {
    for (int32_t I = 0; I < SLOT_COUNT; ++I) {
        TFileNameRec& Rec = S.FlNmRecAry[I];
        SendBytes({0xE3, I});
        int32_t D = Com.InCom();
        if (D < 0) return false;
        Rec.VNr = D;
        Rec.FN.clear();
        std::size_t P = 1;
        for (std::size_t J = 1; J <= 20; ++J) {
            D = Com.InCom();
            if (D < 0) return false;
            if (D > 32) P = J;
            Rec.FN.push_back(static_cast<char>(D));
        }
        // Trailing blanks and control bytes go; a name of only those keeps its first character.
        Rec.FN.resize(P);
        Rec.FN = Rec.VNr == 0 ? std::string() : Cp1252ToUtf8(Rec.FN);
    }
    return true;
}

} // namespace vortan
