#pragma once
// The simulated box on a link held by a session with the command set on top, on a fake clock, and a
// progress recorder standing in for the window.

#include "base/Progress.h"
#include "protocol/LinkSession.h"
#include "support/SimRig.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vortan::test {

// The simulated box on a fake clock, its link held by a session for the whole test.
struct SimBox : SimRig {
    explicit SimBox(const sim::SimOptions& O = {}) : SimRig(O) { Session.emplace(P); }
    std::optional<LinkSession> Session;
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
