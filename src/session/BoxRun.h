#pragma once
// The frame of every command that talks to the box, for the windows, the command line and the
// fault matrix alike: take and open the link, shake hands when asked, run the work only when the
// box answered, let the target go when the run says so, close the link on every path.

#include "protocol/LinkSession.h"

#include <functional>

namespace vortan {

enum class BoxRunEnd {
    Ran,      // the box answered (or no handshake was asked for) and the work ran
    LinkBusy, // another conversation holds the link: nothing was opened or sent
    NoBox,    // the box did not answer the handshake: the work did not run
};

struct BoxRunOptions {
    LinkSession::Identify Identify = LinkSession::Identify::Yes;
    // The session's Target when the work starts.
    TargetAfterRun Target = TargetAfterRun::Keep;
};

struct BoxRun {
    BoxRunEnd End = BoxRunEnd::LinkBusy;
    // What the run did to the target at its end (Keep when the work did not run).
    TargetAfterRun Target = TargetAfterRun::Keep;
};

BoxRun RunBoxCommand(Progrout& Prog, const std::function<void(LinkSession&)>& Work,
                     const BoxRunOptions& O = {});

} // namespace vortan
