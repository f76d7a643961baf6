#pragma once
// A port layer on a scripted peer over the COM path, held by a session, with a command set on top.

#include "config/CoTypVar.h"
#include "port/ComRt.h"
#include "port/FakeFtdiDriver.h"
#include "protocol/LinkSession.h"
#include "support/ScriptedPeer.h"

#include <optional>

namespace vortan::test {

struct LoggedLine {
    std::string Txt;
    int32_t Data;
    bool operator==(const LoggedLine&) const = default;
};

struct BoxLink {
    BoxLink() {
        Com.CreateCom();
        Session.emplace(P);
    }

    FakeClock Clk;
    ScriptedPeer Box{Clk};
    FakeFtdiDriver Ftdi{Clk};
    D2XXUnit Usb{Ftdi};
    ComPortMap Ports{ProgramFolder{"no-such-folder"}, [] { return std::vector<std::string>{"box"}; }};
    std::vector<LoggedLine> Log;
    ComRt Com{Box, Usb, Clk, Ports, [this](const std::string& T, int32_t D) { Log.push_back({T, D}); }};
    Settings S;
    Progrout P{Com, S};
    // Holds the link for the whole test, as a command's session does.
    std::optional<LinkSession> Session;
};

} // namespace vortan::test
