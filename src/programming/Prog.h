#pragma once
// Writing the image into the target: page programming (ATmega, ATtiny) and byte programming
// (classic AT90S and every other code), and the whole programming run around them.

#include "programming/AvrJob.h"

namespace vortan {

// The lock value a programming run writes; the main menu's lock command uses its own.
inline constexpr int32_t RUN_LOCK_BITS = 0xFC;
// Program and compare need at least this many addresses in the image.
inline constexpr int32_t MIN_DATA_ADR = 10;

// The check boxes of the programming window.
struct ProgChoices {
    bool ReloadFile = true;
    bool Erase = true;
    bool Verify = false;
    bool SetLock = true;
    bool Reset = true;
};

// Each returns true when the image was written without error. A failed attempt is repeated
// once from address 0 on a reopened link, unless the user cancelled; Erased: the run erased the
// chip before the write, and the second attempt erases it again. The first bytes that change
// the flash are read back, once when written and again at the end of the attempt: found
// elsewhere or gone, the write failed, and only an erased chip gets a second attempt.
bool ProgAtMega(AvrJob& J, ProgView& V, bool Erased);
// The ATtiny parts program exactly like the ATmega parts.
inline bool ProgTiny(AvrJob& J, ProgView& V, bool Erased) {
    return ProgAtMega(J, V, Erased);
}
bool ProgAt90Sxxxx(AvrJob& J, ProgView& V, bool Erased);

// The run of the start button: identify, programming mode, quick list, reload, erase, write,
// verify, lock, reset release, history line. The link is opened afresh here; the caller's
// session closes it.
// True when the run ended with "Programmieren ohne Fehler beendet !!!".
bool RunProgAvr(AvrJob& J, const ProgChoices& C, ProgView& V);

// A reset pulse: programming mode holds the target in reset, then it is let go.
// False when the target did not enter programming mode. Reopens the link.
bool ResetPulse(AvrJob& J);
// Stops the target: it stays held in reset until something releases it. Same results.
bool StopTarget(AvrJob& J);

} // namespace vortan
