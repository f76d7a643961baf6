#pragma once
// The port layer as the program runs it: the serial device, the FTDI driver over libftdi1 and
// the steady clock, with COM names resolved by the map beside the program or by the caller's
// resolver. One per process.
// The serial device is the termios one: in the link benchmark (scripts/bench link) it keeps a
// page-load group closer to the wire time than QSerialPort does.

#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"
#include "port/ComRt.h"
#include "port/backends/LibFtdiDriver.h"
#include "port/backends/QtPortLister.h"
#include "port/backends/TermiosSerialDevice.h"

#include <optional>

namespace vortan {

struct PortStack {
    // COM names through ComPorts.txt in Folder, else the system's list.
    PortStack(const ProgramFolder& Folder, LogSink Log)
        : Map(std::in_place, Folder, ListSystemSerialPorts), Ports(*Map), Sio(DeviceLog(Log)),
          Com(Sio, Usb, Clk, Ports, std::move(Log)) {}
    // COM names through the caller's resolver, which must outlive the stack.
    PortStack(PortResolver& Resolver, LogSink Log)
        : Ports(Resolver), Sio(DeviceLog(Log)), Com(Sio, Usb, Clk, Ports, std::move(Log)) {}
    PortStack(const PortStack&) = delete;
    PortStack& operator=(const PortStack&) = delete;

    std::optional<ComPortMap> Map;
    PortResolver& Ports;
    SteadyClock Clk;
    TermiosSerialDevice Sio;
    LibFtdiDriver Ftdi;
    D2XXUnit Usb{Ftdi};
    ComRt Com;

  private:
    static std::function<void(const std::string&)> DeviceLog(const LogSink& Log) {
        return [Log](const std::string& Line) {
            if (Log) Log(Line, NO_LOG_DATA);
        };
    }
};

} // namespace vortan
