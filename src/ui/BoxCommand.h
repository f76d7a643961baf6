#pragma once
// The windows' side of the box-command frame: status cleared, application busy, "no connection"
// when the box does not answer, the panel refreshed on every path. The frame itself is the core's.

#include "session/BoxRun.h"

#include <functional>

namespace vortan {

class Shell;

// The standard message when the box does not answer.
void ShowNoConnection(Shell& Sh);

struct BoxCommandOptions {
    LinkSession::Identify Identify = LinkSession::Identify::Yes;
    // Instead of the standard message when the box does not answer.
    std::function<void()> NoBox;
    TargetAfterRun Target = TargetAfterRun::Keep;
};

// Runs Work inside the frame. False when the application was busy or another conversation held
// the link (nothing happens then) or when the box did not answer the handshake. What the run
// said of the target is kept, so the main window's next look at the box does the same.
bool RunBoxCommand(Shell& Sh, const std::function<void(LinkSession&)>& Work, const BoxCommandOptions& O = {});

} // namespace vortan
