#pragma once
// The in-process simulator of the box on a fake clock, with the program's port layer on top.

#include "sim/SimLink.h"
#include "support/PortRig.h"

namespace vortan::test {

// The clock and the simulator, built before the rig that talks to them.
struct SimPeer {
    explicit SimPeer(const sim::SimOptions& O) : Link(Clk, O) {}
    FakeClock Clk;
    sim::SimLink Link;
    sim::BoxSim& Box() { return Link.Box(); }
};

struct SimRig : SimPeer, PortRig {
    explicit SimRig(const sim::SimOptions& O = {}) : SimPeer(O), PortRig(Clk, Link) {}
};

} // namespace vortan::test
