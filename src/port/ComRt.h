#pragma once
// The one byte link to the box: USB through the FTDI wrapper when a known device is found,
// otherwise the numbered COM port. Callers never know which way the bytes travel.

#include "port/Clock.h"
#include "port/ComNames.h"
#include "port/D2XXUnit.h"
#include "port/SerialDevice.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vortan {

using TDatAry = std::array<int32_t, 32>;

// One log line: the text and a number (NO_LOG_DATA for none).
using LogSink = std::function<void(const std::string& Txt, int32_t Data)>;

inline constexpr int32_t COM_WAIT = 500;
inline constexpr int32_t COM_WAIT_FAST = 30;

// USB descriptions of the box, in the order they are looked for.
inline constexpr std::array<const char*, 4> USB_DESCRIPTIONS = {"VORTAN", "USB <-> Serial Converter",
                                                                "USB <-> Serial Cable", "Kesto Vortan"};

std::string GetPortName(int32_t PNr);

class ComRt {
  public:
    ComRt(SerialDevice& SioRt, D2XXUnit& Usb, Clock& Clk, PortResolver& Ports, LogSink Log)
        : SioRt(SioRt), Usb(Usb), Clk(Clk), Ports(Ports), Log(std::move(Log)) {}

    void DelayMs(uint16_t Dly);
    void CreateCom();
    void DestroyCom();
    void OpenCom(int32_t Prt, int32_t BR);
    void CloseCom();
    // A fresh start within one conversation, on the link's own device: never on another one
    // that answers to the port's name meanwhile (a second box on the bench, a reused terminal
    // number). A working device keeps its handle and drops what came in; a device that went
    // away stays away, so its box counts as vanished.
    void ReopenCom();
    // The open link's device went away: unplugged or hung up on the COM path, failed on USB.
    bool LinkLost() const;
    void OutCom(int32_t Dat);
    // Bytes that would go out by OutCom one after the other, handed to the link in one write
    // (so the box gets them back to back); the trace shows a line per byte, as OutCom does.
    void OutComSeq(const uint8_t* Data, std::size_t Count);
    void OutCom4Bt(int32_t DB1, int32_t DB2, int32_t DB3, int32_t DB4);
    void OutCom8Bt(int32_t DB1, int32_t DB2, int32_t DB3, int32_t DB4, int32_t DB5, int32_t DB6, int32_t DB7,
                   int32_t DB8);
    void OutCom32DBt(int32_t CB, TDatAry DA);
    int32_t InCom();
    int32_t InComDly(int32_t Dly);
    int32_t InComFst();
    void ClearInCom();
    int32_t ReadUsbDev(int32_t TIO);

    // A log line whatever the trace switch says.
    void AppendLog(const std::string& Txt, int32_t Data) const;

    // Whether OpenCom looks for a box on USB before it opens the COM port, as the application
    // does; off, only the COM port is opened (the command line, given a port by name).
    bool UsbFirst = true;
    bool D2XXAkt = false;
    bool D2XXRun = false;
    bool CpOpen = false;
    int32_t RdBfCnt = 0;
    int32_t RdPos = 0;
    bool DbgOn = false;
    // Set by an OpenCom whose port another program holds: who holds it ("" when the system does
    // not say).
    std::optional<std::string> PortHeldBy;

  private:
    void Trace(const std::string& Txt) const;
    void Send(const uint8_t* Data, std::size_t Count);
    int32_t Receive(int32_t Wait, const char* SerialTrace);
    void SearchUsb(int32_t BR);
    void CloseFailedUsb();

    SerialDevice& SioRt;
    D2XXUnit& Usb;
    Clock& Clk;
    PortResolver& Ports;
    LogSink Log;
    // The device handle of the USB link is open (it may be open and failed).
    bool UsbHandleOpen = false;
};

// Upper-case hex, at least two digits; negative values as their 32-bit pattern.
std::string Hex2(int32_t V);

} // namespace vortan
