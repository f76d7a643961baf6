#pragma once
// Filling and erasing the box's storage slots. The window around it shows the progress and
// offers Cancel through the Progress interface; these routines only talk to the box.

#include "base/Progress.h"
#include "config/CoTypVar.h"
#include "image/MemRout.h"
#include "protocol/LinkSession.h"
#include "storage/SlotStream.h"

#include <array>
#include <cstdint>
#include <string>

namespace vortan {

// The slot transfer's texts: German in, the language's text out; untranslated ones stay German.
std::string FlSaveLKorr(int32_t Language, const std::string& S);

// The size check before a transfer: empty when the image fits the box's storage code,
// otherwise the (German) message.
std::string SlotSizeError(int32_t FlashCode, int32_t MemStopAdr);

// Writes the image with its header into slot FlNr (1..16) and has the box check it. PB is the
// caller's progress counter, advanced once per step of the image; true when the box's check passed.
bool SendVortan(LinkSession& L, const MemImage& Mem, const Settings& Set, int32_t FlNr, Progress& P,
                int32_t& PB);

// One slot erased; true when the box confirmed both the erase and the reset behind it.
bool EraseVortan2Flash(LinkSession& L, int32_t FlNr);

// After a SendVortan into slot FlNr that failed or was cancelled: the sector may hold a header
// that the slot list and the box's key take for an image, so it is erased again. Returns the
// transfer's error message, which says whether the slot is now empty.
std::string ClearFailedSlot(LinkSession& L, int32_t FlNr, int32_t Language);

// The first bytes of every sector as the box reads them back: header and title.
using SlotHeads = std::array<std::array<uint8_t, SLOT_IMAGE_OFFSET>, SLOT_COUNT>;

// False when a read group did not arrive or its checksum was wrong.
bool ReadSlotHeads(LinkSession& L, SlotHeads& Heads);

// The whole write of slot FlNr: SendVortan, the slot read back against the stream, the slot
// erased again when either fails, and the proof that no other slot changed. A sector byte changed on its way
// erases or writes another slot, and the box confirms that too; only the headers read before and after show
// it. The headers are read before anything is erased: unreadable, nothing is written. False with the message
// in Failure when the slot did not pass the box's check or another slot changed.
bool StoreSlot(LinkSession& L, const MemImage& Mem, const Settings& Set, int32_t FlNr, Progress& P,
               int32_t& PB, std::string& Failure);

// All 16 slots, with progress; a cancel spares the slots not yet erased. Stops at the first
// slot whose erase the box does not confirm, names it as an error, and returns its number.
// Then reads every slot's header back: the first one not erased is named and returned the same
// way. 0 when all 16 are proven empty (or the user cancelled).
int32_t EraseAllSlots(LinkSession& L, Progress& P, int32_t Language);

} // namespace vortan
