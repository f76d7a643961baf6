#include "port/ComRt.h"

#include "base/WordCode.h"
#include "config/CoTypVar.h"

#include <algorithm>
#include <cstdio>

namespace vortan {

std::string GetPortName(int32_t PNr) {
    return "COM" + std::to_string(PNr >= 1 && PNr <= 10 ? PNr : 1);
}

std::string Hex2(int32_t V) {
    char Buf[12];
    std::snprintf(Buf, sizeof Buf, "%02X", static_cast<uint32_t>(V));
    return Buf;
}

void ComRt::AppendLog(const std::string& Txt, int32_t Data) const {
    if (Log) Log(Txt, Data);
}

void ComRt::Trace(const std::string& Txt) const {
    if (DbgOn) AppendLog(Txt, NO_LOG_DATA);
}

void ComRt::DelayMs(uint16_t Dly) {
    Clk.SleepMs(Dly);
}

void ComRt::CreateCom() {
    D2XXAkt = false;
    D2XXRun = false;
    CpOpen = false;
    RdBfCnt = 0;
    RdPos = 0;
    Trace("CreateCom");
}

void ComRt::DestroyCom() {
    CloseCom();
    CpOpen = false;
}

void ComRt::CloseFailedUsb() {
    if (!UsbHandleOpen || D2XXRun) return;
    Usb.Close_USB_Device();
    UsbHandleOpen = false;
    Trace("Close_USB_Device");
}

void ComRt::SearchUsb(int32_t BR) {
    // A failed device that still holds its handle would stand in the search's way: the box,
    // plugged in again, would be missed by the first search.
    CloseFailedUsb();
    int32_t DevNr = -1;
    std::string Found;
    if (Usb.GetFTDeviceCount() == FT_OK && Usb.FT_Device_Count > 0) {
        for (std::size_t Pass = 0; Pass < USB_DESCRIPTIONS.size() && DevNr < 0; ++Pass) {
            for (uint32_t I = 0; I < Usb.FT_Device_Count && DevNr < 0; ++I) {
                // A failed listing would leave the previous description behind: never compare that.
                if (Usb.GetFTDeviceDescription(I) != FT_OK) continue;
                if (Pass == 0) AppendLog("FT_Device_String : /" + Usb.FT_Device_String + "/", NO_LOG_DATA);
                if (Usb.FT_Device_String == USB_DESCRIPTIONS[Pass]) {
                    DevNr = static_cast<int32_t>(I);
                    Found = USB_DESCRIPTIONS[Pass];
                    CpOpen = true;
                }
            }
        }
    }
    if (DevNr >= 0 && Usb.Open_USB_Device_By_Device_Description(Found, static_cast<uint32_t>(BR)) == FT_OK) {
        UsbHandleOpen = true;
        D2XXAkt = true;
        D2XXRun = true;
        Trace("Open_USB_Device_By_Device_Description : " + Found);
    }
}

void ComRt::OpenCom(int32_t Prt, int32_t BR) {
    RdBfCnt = 0;
    PortHeldBy.reset();
    if (UsbFirst && !D2XXRun) SearchUsb(BR);
    if (D2XXAkt) return;
    SioRt.Close();
    const std::string Name = GetPortName(Prt);
    const std::string Path = Ports.DevicePath(Name);
    if (!Path.empty() && !SioRt.Open(Path, BR)) PortHeldBy = SioRt.HeldBy();
    CpOpen = true;
    if (DbgOn) AppendLog("OpenCom   Port : " + Name + "   Baud: ", BR);
}

void ComRt::CloseCom() {
    RdBfCnt = 0;
    if (CpOpen) {
        if (D2XXAkt) {
            RdBfCnt = 0;
            RdPos = 0;
            CloseFailedUsb();
        } else {
            SioRt.Close();
            Trace("CloseCom");
        }
    }
    CpOpen = false;
}

void ComRt::ReopenCom() {
    RdBfCnt = 0;
    RdPos = 0;
    if (D2XXAkt) {
        if (D2XXRun) Usb.Purge_USB_Device_Rx();
    } else if (SioRt.IsOpen() && !SioRt.Lost()) {
        SioRt.Purge();
    }
}

bool ComRt::LinkLost() const {
    return D2XXAkt ? !D2XXRun : SioRt.Lost();
}

void ComRt::Send(const uint8_t* Data, std::size_t Count) {
    RdBfCnt = 0;
    if (D2XXAkt) {
        if (!D2XXRun) return;
        std::copy(Data, Data + Count, Usb.FT_Out_Buffer.begin());
        Usb.Write_USB_Device_Buffer(static_cast<uint32_t>(Count));
    } else if (SioRt.IsOpen()) {
        SioRt.Write(Data, Count);
    }
}

void ComRt::OutCom(int32_t Dat) {
    const uint8_t B = static_cast<uint8_t>(Dat);
    OutComSeq(&B, 1);
}

void ComRt::OutComSeq(const uint8_t* Data, std::size_t Count) {
    Send(Data, Count);
    if (D2XXAkt || !DbgOn) return;
    for (std::size_t I = 0; I < Count; ++I)
        Trace("OutCom  : " + Hex2(Data[I]));
}

void ComRt::OutCom4Bt(int32_t DB1, int32_t DB2, int32_t DB3, int32_t DB4) {
    const uint8_t B[4] = {static_cast<uint8_t>(DB1), static_cast<uint8_t>(DB2), static_cast<uint8_t>(DB3),
                          static_cast<uint8_t>(DB4)};
    Send(B, 4);
    if (D2XXAkt || !DbgOn) return;
    // A byte after a 254/255 marker travels coded: the trace shows it decoded.
    const auto Shown = [&](int I) {
        const int32_t D = DecodeWordByte(B[I - 1], B[I]);
        return Hex2(D >= 0 ? D : B[I]);
    };
    Trace("OutCom4 : " + Hex2(B[0]) + "  " + Shown(1) + "  " + Hex2(B[2]) + "  " + Shown(3));
}

void ComRt::OutCom8Bt(int32_t DB1, int32_t DB2, int32_t DB3, int32_t DB4, int32_t DB5, int32_t DB6,
                      int32_t DB7, int32_t DB8) {
    const uint8_t B[8] = {static_cast<uint8_t>(DB1), static_cast<uint8_t>(DB2), static_cast<uint8_t>(DB3),
                          static_cast<uint8_t>(DB4), static_cast<uint8_t>(DB5), static_cast<uint8_t>(DB6),
                          static_cast<uint8_t>(DB7), static_cast<uint8_t>(DB8)};
    Send(B, 8);
    if (D2XXAkt || !DbgOn) return;
    std::string Line = "OutCom8 :";
    for (int I = 0; I < 8; ++I)
        Line += (I == 0 ? " " : "  ") + Hex2(B[I]);
    Trace(Line);
}

void ComRt::OutCom32DBt(int32_t CB, TDatAry DA) {
    uint8_t B[33];
    B[0] = static_cast<uint8_t>(CB);
    for (int I = 0; I < 32; ++I)
        B[I + 1] = static_cast<uint8_t>(DA[I]);
    Send(B, 33);
    if (D2XXAkt || !DbgOn) return;
    // All 32 data bytes are shown, the first among them.
    std::string Line = "OutCom1C32Dbt : " + Hex2(B[0]) + "  /";
    for (int I = 1; I < 33; ++I)
        Line += "  " + Hex2(B[I]);
    Trace(Line);
}

int32_t ComRt::ReadUsbDev(int32_t TIO) {
    // A failed link answers at once; polling a dead device would only burn the wait.
    if (!D2XXRun) return -1;
    if (RdPos >= RdBfCnt) {
        do {
            if (Usb.Get_USB_Device_QueueStatus() != FT_OK) {
                D2XXRun = false;
            } else if (Usb.FT_Q_Bytes == 0) {
                Clk.SleepMs(1);
                --TIO;
            }
        } while (Usb.FT_Q_Bytes == 0 && D2XXRun && TIO > 0);
        RdBfCnt = 0;
        if (D2XXRun && Usb.FT_Q_Bytes > 0)
            RdBfCnt = std::max(0, Usb.Read_USB_Device_Buffer(std::min(Usb.FT_Q_Bytes, FT_IN_BUFFER_SIZE)));
        RdPos = 0;
    }
    int32_t Result = -1;
    if (RdPos < RdBfCnt) Result = Usb.FT_In_Buffer[RdPos++];
    return D2XXRun ? Result : -1;
}

int32_t ComRt::Receive(int32_t Wait, const char* SerialTrace) {
    const int32_t R = D2XXAkt ? ReadUsbDev(Wait) : SioRt.IsOpen() ? SioRt.ReadByte(Wait) : -1;
    // Formatted only when traced: this runs for every byte of a conversation.
    if (DbgOn) Trace((D2XXAkt ? "ReadUsbDev  :  " : SerialTrace) + Hex2(R));
    return R;
}

int32_t ComRt::InCom() {
    return Receive(COM_WAIT, "InCom  :  ");
}

int32_t ComRt::InComDly(int32_t Dly) {
    return Receive(Dly, "InCom  :  ");
}

int32_t ComRt::InComFst() {
    return Receive(COM_WAIT_FAST, "InComF :  ");
}

void ComRt::ClearInCom() {
    if (D2XXAkt) {
        RdBfCnt = 0;
        RdPos = 0;
        // Bytes still in the chip or the driver go as well: a reply that came after its wait ran
        // out would otherwise pass for the answer to the next command.
        if (D2XXRun) Usb.Purge_USB_Device_Rx();
    } else if (SioRt.IsOpen()) {
        SioRt.Purge();
    }
    Trace("ClearInCom");
}

} // namespace vortan
