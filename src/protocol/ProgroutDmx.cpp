// DMX, tunnel and bootloader-start commands.
#include "protocol/Progrout.h"

namespace vortan {

namespace {

constexpr int32_t DMX_CHANNELS = 512;
// Channel 6 of the fixture pattern: start or stop its bootloader.
constexpr int32_t DMX_PATTERN_START = 10;
constexpr int32_t DMX_PATTERN_STOP = 11;
constexpr int32_t TUNNEL_OPEN[10] = {240, 240, 170, 165, 90, 129, 240, 240, 240, 240};

} // namespace

void Progrout::DmxOnOff(bool OnFlg) {
    if (OnFlg)
        SendBytes({0xCD, 0xC5});
    else
        Com.OutCom(0xC4);
}

void Progrout::SetDmxDataByte(int32_t Data, int32_t DmxAdr) {
    if (DmxAdr != AktDmxAdr || DmxAdr == 0) {
        SendBytes({0xE0, DmxAdr & 0x7F, 0xEB, (DmxAdr >> 7) & 0x7F});
        AktDmxAdr = DmxAdr;
    }
    SendBytes({(Data & 0x80) ? 0xED : 0xEC, Data & 0x7F});
    ++AktDmxAdr;
}

int32_t Progrout::GetPgDmxBufferLevel() {
    Com.OutCom(0xC7);
    const int32_t R = Com.InCom();
    return R >= 0 ? R * 100 / 127 : R;
}

void Progrout::OpenDmxTunnel() {
    Com.OutCom(0xCE);
    for (const int32_t B : TUNNEL_OPEN)
        SendByteOverTunnel(B);
}

void Progrout::SendByteOverTunnel(int32_t Dat) {
    if (Dat < 0 || Dat > 255) return;
    SendBytes({(Dat & 0x80) ? 0xEF : 0xEE, Dat & 0x7F});
}

void Progrout::Send4ByteOverTunnel(int32_t Dat1, int32_t Dat2, int32_t Dat3, int32_t Dat4) {
    const auto Cmd = [](int32_t D) { return (D & 0x80) ? 0xEF : 0xEE; };
    Com.OutCom8Bt(Cmd(Dat1), Dat1 & 0x7F, Cmd(Dat2), Dat2 & 0x7F, Cmd(Dat3), Dat3 & 0x7F, Cmd(Dat4),
                  Dat4 & 0x7F);
}

void Progrout::ClearDmxChannels() {
    for (int32_t A = 0; A < DMX_CHANNELS; ++A)
        SetDmxDataByte(0, A);
}

void Progrout::SetDmxPattern(int32_t Kind, int32_t GTypNr) {
    const int32_t Pattern[7] = {170, 90, 165, 85, 5, Kind, GTypNr};
    for (int32_t A = 0; A < 7; ++A)
        SetDmxDataByte(Pattern[A], A);
}

void Progrout::StartBlOverDmx(int32_t GTypNr) {
    Com.OutCom(0xCD);
    ClearDmxChannels();
    SetDmxPattern(DMX_PATTERN_START, GTypNr);
    Com.OutCom(0xC5);
    Com.DelayMs(5000);
    Com.OutCom(0xC4);
    Com.DelayMs(250);
    ClearDmxChannels();
    Com.OutCom(0xC5);
    Com.DelayMs(300);
    Com.OutCom(0xC4);
    Com.DelayMs(100);
}

void Progrout::StopBlOverDmx(int32_t GTypNr) {
    Com.OutCom(0xCD);
    ClearDmxChannels();
    SetDmxPattern(DMX_PATTERN_STOP, GTypNr);
    Com.OutCom(0xC5);
    Com.DelayMs(1000);
    Com.OutCom(0xC4);
    ClearDmxChannels();
    Com.OutCom(0xC5);
    Com.DelayMs(500);
    Com.OutCom(0xC4);
}

void Progrout::BootloaderStarten() {
    AktAdr = -1;
    Com.ClearInCom();
    Com.OutCom(0xCA);
}

} // namespace vortan
