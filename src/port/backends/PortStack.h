#pragma once
// The port layer as the program runs it: the serial device, the FTDI driver over libftdi1,
// the COM name map beside the program and the steady clock. One per process.
// The serial device is the termios one: in the link benchmark (scripts/bench link) it keeps a
// page-load group closer to the wire time than QSerialPort does.

#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"
#include "port/ComRt.h"
#include "port/backends/LibFtdiDriver.h"
#include "port/backends/QtPortLister.h"
#include "port/backends/TermiosSerialDevice.h"

namespace vortan {

struct PortStack {
    PortStack(const ProgramFolder& Folder, LogSink Log)
        : Sio([Log](const std::string& Line) {
              if (Log) Log(Line, NO_LOG_DATA);
          }),
          Ports(Folder, ListSystemSerialPorts), Com(Sio, Usb, Clk, Ports, std::move(Log)) {}

    SteadyClock Clk;
    TermiosSerialDevice Sio;
    LibFtdiDriver Ftdi;
    D2XXUnit Usb{Ftdi};
    ComPortMap Ports;
    ComRt Com;
};

} // namespace vortan
