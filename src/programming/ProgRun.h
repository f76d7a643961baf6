#pragma once
// The programming run of the start button and the target's reset buttons, over the page and
// byte programming of Prog.h.

#include "config/Catalogue.h"
#include "programming/AvrJob.h"
#include "programming/RunEnd.h"
#include "protocol/LinkSession.h"

namespace vortan {

// The check boxes of the programming window.
struct ProgChoices {
    bool ReloadFile = true;
    bool Erase = true;
    bool Verify = false;
    bool SetLock = true;
    bool Reset = true;
    // Without it the fuse bytes stay as they are on the chip.
    bool Fuses = true;
    // Of the part's fuse bytes, the ones the run writes; the others stay as they are.
    uint8_t FuseBytes = ALL_FUSE_BYTES;
};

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
