#pragma once
// Reading the target's flash back into the image.

#include "programming/AvrJob.h"

#include <string>

namespace vortan {

inline constexpr int32_t READ_COMPLETE = -1;
// The bytes came from another place than asked (Progrout::AvrRunConfirmed); the image is cleared.
inline constexpr int32_t READ_MOVED = -2;
// The target did not enter programming mode: nothing was read, the image is cleared.
inline constexpr int32_t READ_NO_TARGET = -3;
// Every byte read was 00, as a target whose lock bits are set answers: the image is cleared.
inline constexpr int32_t READ_LOCKED = -4;

// Clears the image and fills it from address 0 with the target's whole flash.
// Returns READ_COMPLETE when every byte arrived from where it was asked, READ_MOVED,
// READ_NO_TARGET, READ_LOCKED, or the address of the first byte that did not arrive, and the image keeps
// the bytes read before it.
// A processor without a flash size is refused (UnknownPartRefusal): 0, nothing is sent and
// the image stays as it was.
int32_t ReadAvr(AvrJob& J, Progress& P);

// What a read that did not complete shows, for ReadAvr's answer End, in the language given.
std::string ReadAvrFailure(int32_t End, int32_t Language);

// The (German) hint when every byte read is 00; the target-flash dump shows it too.
inline constexpr const char* ALL_ZERO_TEXT = "Alle Bytes 00 --> Prozessor gesperrt ? (Lock-Bits ?!?!)";

} // namespace vortan
