#include "programming/RunEnd.h"

namespace vortan {

const char* PhaseName(RunPhase P) {
    switch (P) {
    case RunPhase::None:
        return "none";
    case RunPhase::Start:
        return "start";
    case RunPhase::Connect:
        return "connect";
    case RunPhase::ProgMode:
        return "programming-mode";
    case RunPhase::Reload:
        return "reload";
    case RunPhase::Erase:
        return "erase";
    case RunPhase::Write:
        return "write";
    case RunPhase::Landing:
        return "landing-check";
    case RunPhase::Fuses:
        return "fuses";
    case RunPhase::Verify:
        return "verify";
    case RunPhase::Reset:
        return "reset";
    case RunPhase::Lock:
        return "lock";
    case RunPhase::Read:
        return "read";
    }
    return "none";
}

const char* CauseName(RunCause C) {
    switch (C) {
    case RunCause::None:
        return "none";
    case RunCause::Refused:
        return "refused";
    case RunCause::NoReply:
        return "no-reply";
    case RunCause::Mismatch:
        return "mismatch";
    case RunCause::Moved:
        return "moved";
    case RunCause::Locked:
        return "locked";
    case RunCause::Erased:
        return "erased";
    case RunCause::BoxGone:
        return "box-gone";
    case RunCause::Cancelled:
        return "cancelled";
    }
    return "none";
}

void CheckBoxStillThere(LinkSession& Link, RunEnd& End) {
    // What a run read after its box went away (a difference, a silence) says nothing of the
    // target.
    if (!End.Done() && End.Cause != RunCause::Cancelled && Link.Vanished()) {
        End.Cause = RunCause::BoxGone;
        return;
    }
    // A box that fell silent reads back as a difference or a moved byte as well.
    if (End.Cause != RunCause::NoReply && End.Cause != RunCause::Mismatch && End.Cause != RunCause::Moved)
        return;
    Link.Reopen();
    if (!Link.IdentifyBox()) End.Cause = RunCause::BoxGone;
}

} // namespace vortan
