#pragma once
// How a long target sequence ended: in which phase, at which flash address, why, and the text
// the window shows. Callers read the fields; the text is for people.

#include "protocol/LinkSession.h"

#include <cstdint>
#include <string>

namespace vortan {

enum class RunPhase {
    None,
    Start,
    Connect,
    ProgMode,
    Reload,
    Erase,
    Write,
    Landing,
    Fuses,
    Verify,
    Lock,
    Reset,
    Read
};

enum class RunCause {
    None,      // the sequence ended as it should
    Refused,   // refused before the target was touched, or the box answered "no"
    NoReply,   // the box or the target did not answer
    Mismatch,  // a byte read back differs from the image (Address names it)
    Moved,     // bytes arrived from another place than asked
    Locked,    // every byte read was 00, as a locked target answers
    Erased,    // the target read blank where it had held data: something erased it during the run
    BoxGone,   // after the failure the box no longer answers its handshake
    Cancelled, // the user cancelled
};

inline constexpr int32_t NO_ADDRESS = -1;

struct RunEnd {
    RunPhase Phase = RunPhase::None;
    RunCause Cause = RunCause::None;
    int32_t Address = NO_ADDRESS;
    std::string Message;

    bool Done() const { return Cause == RunCause::None; }
};

// Names for logs and machine-readable output: "erase", "landing-check", "no-reply", ...
const char* PhaseName(RunPhase P);
const char* CauseName(RunCause C);

// A failure is the box's own when the link's device went away, or, for want of a reply or for
// bytes that read back wrong, when the box no longer answers a handshake on a reopened link;
// End then says BoxGone.
void CheckBoxStillThere(LinkSession& Link, RunEnd& End);

} // namespace vortan
