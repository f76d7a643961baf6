#pragma once
// The port layer as the program runs it: the platform's serial device and FTDI driver and the
// steady clock, with COM names resolved by the map beside the program or by the caller's
// resolver. One per process.
// On POSIX the serial device is the termios one: in the link benchmark (scripts/bench link) it
// keeps a page-load group closer to the wire time than QSerialPort does. On Windows it is the
// Win32 COM device, for the window and the CLI alike: QSerialPort under wine receives nothing
// from a mapped pty, and one device tested end to end beats two.

#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"
#include "port/ComRt.h"
#include "port/backends/SystemPorts.h"

#ifdef _WIN32
#include "port/backends/D2xxDriver.h"
#include "port/backends/Win32SerialDevice.h"
#else
#include "port/backends/LibFtdiDriver.h"
#include "port/backends/TermiosSerialDevice.h"
#endif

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

#ifdef _WIN32
    using Serial = Win32SerialDevice;
    using Driver = D2xxDriver;
#else
    using Serial = TermiosSerialDevice;
    using Driver = LibFtdiDriver;
#endif

    std::optional<ComPortMap> Map;
    PortResolver& Ports;
    SteadyClock Clk;
    Serial Sio;
    Driver Ftdi;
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
