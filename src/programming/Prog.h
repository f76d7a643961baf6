#pragma once
// Writing the image into the target: page programming (ATmega, ATtiny) and byte programming
// (classic AT90S and every other code), and the whole programming run around them.

#include "programming/AvrJob.h"
#include "programming/RunEnd.h"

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
    // Without it the fuse bytes stay as they are on the chip.
    bool Fuses = true;
};

// Each ends Done when the image was written without error, otherwise with the phase, address
// and cause of the failure (no message). A failed attempt is repeated
// once from address 0 on a reopened link, unless the user cancelled; Erased: the run erased the
// chip before the write, and the second attempt erases it again. The first bytes that change
// the flash are read back, once when written and again at the end of the attempt: found
// elsewhere or gone, the write failed, and only an erased chip gets a second attempt.
// Fuses: the fuse bytes are written after the image.
RunEnd ProgAtMega(AvrJob& J, ProgView& V, bool Erased, bool Fuses);
// The ATtiny parts program exactly like the ATmega parts.
inline RunEnd ProgTiny(AvrJob& J, ProgView& V, bool Erased, bool Fuses) {
    return ProgAtMega(J, V, Erased, Fuses);
}
RunEnd ProgAt90Sxxxx(AvrJob& J, ProgView& V, bool Erased);

// The run of the start button: identify, programming mode, quick list, reload, erase, write,
// verify, lock, reset release, history line. The link is opened afresh here; the caller's
// session closes it.
// Done when the run ended with "Programmieren ohne Fehler beendet !!!" (the message then), otherwise
// where and why it failed, with the status line's text. A failure for want of a reply says
// BoxGone when the box no longer answers its handshake.
RunEnd RunProgAvr(AvrJob& J, const ProgChoices& C, ProgView& V);

// Programming mode holds the target in reset; then Release lets it go (a reset pulse), Keep
// stops it there until something releases it. False when the target did not enter
// programming mode. Reopens the link.
bool ResetTarget(AvrJob& J, TargetAfterRun After);

} // namespace vortan
