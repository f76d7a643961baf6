#pragma once
// The program's port layer over a peer that the test holds, on the test's clock: every COM name
// leads to the peer, the USB path finds no chip, the log lines are kept, and the command set sits
// on top. Every test and fuzz entry that talks to a box builds its link with it.

#include "config/CoTypVar.h"
#include "port/ComRt.h"
#include "port/FakeFtdiDriver.h"
#include "protocol/Progrout.h"

#include <string>
#include <vector>

namespace vortan::test {

struct LoggedLine {
    std::string Txt;
    int32_t Data;
    bool operator==(const LoggedLine&) const = default;
};

// Every COM name is the peer's, while the peer is plugged in.
class OnePort final : public PortResolver {
  public:
    std::string DevicePath(const std::string&) override { return Present ? "box" : ""; }
    bool Present = true;
};

struct PortRig {
    PortRig(Clock& Clk, SerialDevice& Peer) : PortRig(Clk, Peer, OwnSettings) {}
    // With settings that outlive the rig, for a fixture that builds its link anew for a test.
    PortRig(Clock& Clk, SerialDevice& Peer, Settings& Shared)
        : Ftdi(Clk), Com(Peer, Usb, Clk, Ports,
                         [this](const std::string& T, int32_t D) {
                             Log.push_back({T, D});
                         }),
          S(Shared) {
        Com.CreateCom();
    }
    PortRig(const PortRig&) = delete;
    PortRig& operator=(const PortRig&) = delete;

    FakeFtdiDriver Ftdi;
    D2XXUnit Usb{Ftdi};
    OnePort Ports;
    std::vector<LoggedLine> Log;
    ComRt Com;
    Settings OwnSettings;
    Settings& S;
    Progrout P{Com, S};
};

} // namespace vortan::test
