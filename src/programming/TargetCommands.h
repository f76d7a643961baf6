#pragma once
// The main menu's erase and lock-bit commands, on a link whose box has answered the handshake.
// Each reports success only when the box confirms it.

#include "config/CoTypVar.h"
#include "protocol/Progrout.h"

#include <string>

namespace vortan {

// Lock value of the menu command; a programming run writes its own.
inline constexpr int32_t MENU_LOCK_BITS = 0xE0;

enum class TargetCmdEnd {
    NoTarget,     // the target did not enter programming mode; the command ends without a message
    Refused,      // the processor has no flash size; nothing reached the target
    NotConfirmed, // the box did not answer 6
    Done,         // the box confirmed with 6
};

struct TargetCmdResult {
    TargetCmdEnd End;
    // The error box's text for Refused and NotConfirmed, in the settings' language.
    std::string Error;
};

TargetCmdResult EraseTarget(Progrout& Prog, const Settings& S);
TargetCmdResult LockTarget(Progrout& Prog, const Settings& S, int32_t Lock);

} // namespace vortan
