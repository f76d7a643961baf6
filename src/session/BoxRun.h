#pragma once
// The frame of every command that talks to the box, for the windows, the command line and the
// fault matrix alike: take and open the link, shake hands when asked, run the work only when the
// box answered, let the target go when the run says so, close the link on every path.

#include "protocol/LinkSession.h"

#include <functional>
#include <string>

namespace vortan {

enum class BoxRunEnd {
    Ran,      // the box answered (or no handshake was asked for) and the work ran
    LinkBusy, // another conversation holds the link: nothing was opened or sent
    NoBox,    // the box did not answer the handshake: the work did not run
    PortHeld, // another program holds the port: the work did not run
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
    // Ran: the link's device went away during the work, so its box vanished.
    bool Vanished = false;
    // PortHeld: who holds the port, where the system tells ("vortan-cli, PID 4242"; else "").
    std::string HeldBy;
};

BoxRun RunBoxCommand(Progrout& Prog, const std::function<void(LinkSession&)>& Work,
                     const BoxRunOptions& O = {});

// The message of a PortHeld end, in Language: "COM1 ist belegt von vortan-cli, PID 4242".
std::string PortHeldText(int32_t Language, const std::string& Port, const std::string& HeldBy);

} // namespace vortan
