#pragma once
// Comparing the target's flash with the image, outside a run (verify window) and inside one.

#include "programming/AvrJob.h"
#include "programming/RunEnd.h"

namespace vortan {

// The verify window's compare of 0 .. min(flash size - 1, MemStopAdr), with the bar at
// 0..100; Done when every byte matched, otherwise the first address that differs (the
// message is the caller's). Sets the box's LEDs for the outcome. A processor without a flash
// size is refused (UnknownPartRefusal): Refused with that text, and nothing is sent. Cancel
// through P ends it as Cancelled.
RunEnd VerifyAvr(AvrJob& J, Progress& P);

// The compare at the end of a programming run: checks for cancel at every progress step,
// and a cancel fails it. It fails also when the target does not enter programming mode.
RunEnd VerifyInRun(AvrJob& J, ProgView& V);

} // namespace vortan
