#pragma once
// Comparing the target's flash with the image, outside a run (verify window) and inside one.

#include "programming/AvrJob.h"

namespace vortan {

// The verify window's compare of 0 .. min(flash size - 1, MemStopAdr), with the bar at
// 0..100; true when every byte matched. Sets the box's LEDs for the outcome. A processor
// without a flash size is refused (UnknownPartRefusal): false, and nothing is sent.
bool VerifyAvr(AvrJob& J, Progress& P);

// The compare at the end of a programming run: checks for cancel at every progress step,
// and a cancel fails it. False also when the target does not enter programming mode.
bool VerifyInRun(AvrJob& J, ProgView& V);

} // namespace vortan
