#pragma once
// The frame of every command that talks to the box: status cleared, application busy, one
// session on the link, "no connection" when the box does not answer, the link closed and
// the panel refreshed on every path.

#include "protocol/LinkSession.h"

#include <functional>

namespace vortan {

class Shell;

// The standard message when the box does not answer.
void ShowNoConnection(Shell& Sh);

struct BoxCommandOptions {
    // Shake hands first and run the work only when the box answered.
    LinkSession::Identify Identify = LinkSession::Identify::Yes;
    // Instead of the standard message when the box does not answer.
    std::function<void()> NoBox;
};

// Runs Work inside the frame. False when the application was busy (nothing happens then) or
// when the box did not answer the handshake.
bool RunBoxCommand(Shell& Sh, const std::function<void(LinkSession&)>& Work, const BoxCommandOptions& O = {});

} // namespace vortan
