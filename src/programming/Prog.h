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

// Each ends Done when the image was written without error, otherwise with the phase, address
// and cause of the failure (no message). A failed attempt is repeated
// once from address 0 on a reopened link, unless the user cancelled; Erased: the run erased the
// chip before the write, and the second attempt erases it again. The first bytes that change
// the flash are read back, once when written and again at the end of the attempt: found
// elsewhere or gone, the write failed, and only an erased chip gets a second attempt.
// Fuses: the fuse bytes written after the image (none when 0).
RunEnd ProgAtMega(AvrJob& J, ProgView& V, bool Erased, uint8_t Fuses);
// The ATtiny parts program exactly like the ATmega parts.
inline RunEnd ProgTiny(AvrJob& J, ProgView& V, bool Erased, uint8_t Fuses) {
    return ProgAtMega(J, V, Erased, Fuses);
}
RunEnd ProgAt90Sxxxx(AvrJob& J, ProgView& V, bool Erased);

} // namespace vortan
