// Handshake and in-system programming commands.
#include "config/Catalogue.h"
#include "protocol/Progrout.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vortan {

void Progrout::SendBytes(std::initializer_list<int32_t> Bytes) {
    std::array<uint8_t, 16> B{};
    std::size_t N = 0;
    for (const int32_t V : Bytes) {
        B[N++] = static_cast<uint8_t>(V);
        if (N == B.size()) Com.OutComSeq(B.data(), std::exchange(N, 0));
    }
    if (N > 0) Com.OutComSeq(B.data(), N);
}

bool Progrout::InitProgrammer() {
    AktAdr = -1;
    S.FlashCode = 0;
    bool Found = false;
    for (int L = 1; L <= 4 && !Found; ++L) {
        Com.ClearInCom();
        SendBytes({0xC0, 0xC0, 0xC0, 0xC0});
        Com.DelayMs(10);
        SendBytes({0xAA, 0x55, 0x5A, 0xA5, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0});
        Com.DelayMs(10);
        Com.ClearInCom();
        Com.OutCom(0xC1);
        S.ProgrTyp = Com.InComFst();
        Found = S.ProgrTyp == VORTAN_ID;
    }
    if (Found) {
        Com.OutCom(0xC2);
        S.PgVers = Com.InCom();
        S.PgBlVers = Com.InCom();
        S.FlashCode = Com.InCom();
        // A version request changed on its way is another command (a chip erase, a restart
        // into the bootloader) that answers less than three bytes: that box is not ready.
        Found = S.PgVers >= 0 && S.PgBlVers >= 0 && S.FlashCode >= 0;
    } else {
        Com.OutCom(0xF1);
        if (Com.InComFst() == BOX_BL_PRESENT) {
            Found = true;
            S.ProgrTyp = VORTAN_BL;
        }
    }
    return Found;
}

bool Progrout::TestProgrammerReady() {
    S.ProgrTyp = 0;
    S.PgVers = 0;
    AktAdr = -1;
    AktDmxAdr = -1;
    return InitProgrammer();
}

bool Progrout::InitProgMode() {
    if (!InitProgrammer()) return false;
    SendBytes({0xC0, 0xC0, 0xC0});
    Com.DelayMs(10);
    Com.ClearInCom();
    Com.OutCom(0xD0);
    const int32_t R = Com.InComDly(COM_WAIT);
    if (R != TARGET_IN_PROG_MODE) {
        // Late bytes of a slow target must not be taken as the next reply.
        Com.DelayMs(100);
        Com.ClearInCom();
    }
    return R == TARGET_IN_PROG_MODE;
}

bool Progrout::ReleaseReset() {
    AktAdr = -1;
    // The release has no reply. Lost, or changed into a byte the box ignores, it leaves the
    // target held; changed into $F1 it takes the next byte as its argument. Of three releases one
    // gets through whichever single byte goes wrong. A release changed into a command with a
    // reply shows in the identify behind them: exactly its one answer must come back.
    bool Stray = false;
    for (int Try = 0; Try < 2; ++Try) {
        SendBytes({0xD1, 0xD1, 0xD1});
        Com.DelayMs(10);
        Com.OutCom(0xC1);
        const int32_t Id = Com.InCom();
        const bool Extra = Id >= 0 && Com.InComFst() >= 0;
        if (Id == VORTAN_ID && !Extra) return !Stray;
        // Some other command ran in place of a release: which one, nothing says.
        Stray = Stray || Extra || (Id >= 0 && Id != VORTAN_ID);
        Com.ClearInCom();
    }
    return false;
}

int32_t Progrout::StopAvr() {
    AktAdr = -1;
    Com.OutCom(0xD0);
    return Com.InCom();
}

bool Progrout::EraseAvr() {
    Com.OutCom(0xD2);
    const bool Done = Com.InCom() == BOX_ACK;
    Com.DelayMs(100);
    return Done;
}

bool Progrout::SetAvrAdr(int32_t Adr) {
    // Address 0 goes out every time.
    if (Adr == AktAdr && Adr != 0) return true;
    SendBytes({0xF0, Adr & 0xFF, 0xF1, (Adr >> 8) & 0xFF, 0xF9, (Adr >> 16) & 0xFF});
    AktAdr = Adr;
    return true;
}

int32_t Progrout::ReadAvrByte(int32_t Adr) {
    SetAvrAdr(Adr);
    Com.OutCom(0xD3);
    const int32_t R = Com.InCom();
    ++AktAdr;
    return R;
}

bool Progrout::AvrRunConfirmed(int32_t Adr, std::span<const uint8_t> Run) {
    constexpr std::size_t WINDOW = 16;
    std::size_t From = 0;
    while (From < Run.size() && Run[From] == 0xFF)
        ++From;
    if (From == Run.size()) From = 0;
    const std::size_t To = std::min(Run.size(), From + WINDOW);
    AktAdr = -1; // the address goes out again
    for (std::size_t I = From; I < To; ++I)
        if (ReadAvrByte(Adr + static_cast<int32_t>(I)) != Run[I]) return false;
    return true;
}

bool Progrout::AvrRunReadAgain(int32_t Adr, std::span<const uint8_t> Run) {
    AktAdr = -1; // the address goes out again
    for (std::size_t I = 0; I < Run.size(); ++I)
        if (ReadAvrByte(Adr + static_cast<int32_t>(I)) != Run[I]) return false;
    return true;
}

int32_t Progrout::ProgAvrByte(int32_t Adr, int32_t Data) {
    SetAvrAdr(Adr);
    SendBytes({0xF2, Data});
    const int32_t R = Com.InCom();
    ++AktAdr;
    return R;
}

bool Progrout::MoveAvrPage(int32_t Adr, TDatAry DA) {
    SetAvrAdr(Adr);
    std::array<uint8_t, 9> B{0xF5};
    int32_t CS = 0;
    for (int I = 0; I < 8; ++I) {
        B[static_cast<std::size_t>(I) + 1] = static_cast<uint8_t>(DA[I]);
        CS += DA[I];
    }
    Com.OutComSeq(B.data(), B.size());
    const int32_t R = Com.InCom();
    AktAdr += 8;
    return (CS & 0xFF) == R;
}

bool Progrout::ProgAvrPage() {
    Com.OutCom(0xD8);
    return Com.InCom() == BOX_ACK;
}

bool Progrout::ProgAvrLock(int32_t Data) {
    if (S.ProzTyp >= ATMEGABEGIN)
        SendBytes({0xF4, 0xAC, 0xF1, 0xE0, 0xF0, 0x00, 0xF6, Data});
    else
        SendBytes({0xF3, Data});
    return Com.InCom() == BOX_ACK;
}

bool Progrout::ProgFuseBits(int32_t FE, int32_t FH, int32_t FL, uint8_t Which) {
    Com.ClearInCom();
    const uint8_t Sent = Which & GetProzFuseBytes(S.ProzTyp);
    // Instruction bytes 1 and 3 stay held in the box between the writes. Every write is sent
    // even after a refused one, so the part gets as many of its settings as the box takes.
    bool Held = false;
    bool Done = true;
    const auto Write = [&](uint8_t Byte, uint8_t Instr, int32_t Value) {
        if ((Sent & Byte) == 0) return;
        if (Held)
            SendBytes({0xF1, Instr, 0xF6, Value});
        else
            SendBytes({0xF4, 0xAC, 0xF1, Instr, 0xF0, 0x00, 0xF6, Value});
        Held = true;
        Done = Com.InCom() == BOX_ACK && Done;
    };
    Write(FUSE_LOW_BYTE, 0xA0, FL);
    Write(FUSE_HIGH_BYTE, 0xA8, FH);
    Write(FUSE_EXT_BYTE, 0xA4, FE);
    return Done;
}

void Progrout::SetProgLed(uint16_t LED) {
    if (S.ProgrTyp != STD8KPROG) return;
    int32_t Code = 0x20;
    switch (LED) {
    case RDLED:
        Code = 0x21;
        break;
    case WRLED:
        Code = 0x22;
        break;
    case VERLED:
        Code = 0x24;
        break;
    case LOOKLED:
        Code = 0x28;
        break;
    case ERRLED:
        Code = 0x30;
        break;
    case ALLLED:
        Code = 0x3F;
        break;
    default:
        break;
    }
    SendBytes({0xE3, Code});
}

} // namespace vortan
