#pragma once
// The simulated box on a link held by a session with the command set on top, on a fake clock, and a
// progress recorder standing in for the window.

#include "base/Progress.h"
#include "config/CoTypVar.h"
#include "port/ComRt.h"
#include "port/FakeFtdiDriver.h"
#include "protocol/LinkSession.h"
#include "sim/SimLink.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vortan::test {

class OnePort final : public PortResolver {
  public:
    std::string DevicePath(const std::string&) override { return "sim"; }
};

struct SimBox {
    explicit SimBox(sim::SimOptions O = {}) : Link(Clk, O) {
        Com.CreateCom();
        Session.emplace(P);
    }

    FakeClock Clk;
    sim::SimLink Link;
    FakeFtdiDriver Ftdi{Clk};
    D2XXUnit Usb{Ftdi};
    OnePort Ports;
    std::vector<std::pair<std::string, int32_t>> Log;
    ComRt Com{Link, Usb, Clk, Ports, [this](const std::string& T, int32_t D) { Log.emplace_back(T, D); }};
    Settings S;
    Progrout P{Com, S};
    // Holds the link for the whole test, as a command's session does.
    std::optional<LinkSession> Session;

    sim::BoxSim& Box() { return Link.Box(); }
};

struct ProgressRecorder final : Progress {
    void Status(const std::string& Text, bool IsError) override {
        (IsError ? Errors : Texts).push_back(Text);
    }
    void Range(int32_t, int32_t) override {}
    void Position(int32_t Pos) override { Positions.push_back(Pos); }
    void ProcessEvents() override {
        ++Events;
        if (OnEvents) OnEvents(*this);
    }
    bool CancelRequested() override { return Cancel; }

    std::vector<std::string> Texts;
    std::vector<std::string> Errors;
    std::vector<int32_t> Positions;
    int Events = 0;
    bool Cancel = false;
    // Stands in for a click that the event processing delivers.
    std::function<void(ProgressRecorder&)> OnEvents;
};

} // namespace vortan::test
