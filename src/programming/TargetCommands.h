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

// A byte of the flash whose value is known, to prove a lock with; At -1: none known.
struct LockProbe {
    int32_t At = -1;
    int32_t Value = -1;
};

// Writes the lock bits and proves them: a part locked against reading answers every read with
// 00, so a byte that read otherwise just before must read 00 afterwards. Without a known byte
// the flash is read from 0 up to the first byte that is not 00; a read command changed on its
// way into a chip erase answers 6, so a 6 proves nothing and the lock counts as unproven. A lock
// that leaves the part readable has only the box's confirmation. False when the box did not
// confirm the write, the probe did not read as known, or the part still reads.
bool LockAndProve(Progrout& Prog, int32_t Lock, int32_t FlashBytes, LockProbe Probe = {});

} // namespace vortan
