#pragma once
// The slot list: what each key of the box will program, as the captions of the transfer items.

#include "config/CoTypVar.h"
#include "protocol/LinkSession.h"

#include <string>

namespace vortan {

// Caption of slot index I (0..15) from its entry.
std::string SlotCaption(int32_t I, const TFileNameRec& Rec, int32_t Language);

// Reads the list from the box and turns every entry's name into its caption. False when a byte
// was missing: the entries read so far are updated, none carries a caption.
bool LoadSlotCaptions(LinkSession& Link, Settings& Set);

enum class SlotListRead { NoBox, Broken, Read };

// The whole reload: a freshly opened link, a handshake of its own, then the list.
SlotListRead ReadSlotList(LinkSession& Link, Settings& Set);

} // namespace vortan
