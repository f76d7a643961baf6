#pragma once
// A port layer on a scripted peer over the COM path, held by a session, with a command set on top.

#include "protocol/LinkSession.h"
#include "support/PortRig.h"
#include "support/ScriptedPeer.h"

#include <optional>

namespace vortan::test {

// The clock and the scripted peer, built before the rig that talks to them.
struct ScriptedBox {
    FakeClock Clk;
    ScriptedPeer Box{Clk};
};

struct BoxLink : ScriptedBox, PortRig {
    BoxLink() : PortRig(Clk, Box) { Session.emplace(P); }

    // Holds the link for the whole test, as a command's session does.
    std::optional<LinkSession> Session;
};

} // namespace vortan::test
