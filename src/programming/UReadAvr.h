#pragma once
// Reading the target's flash back into the image.

#include "programming/AvrJob.h"
#include "programming/RunEnd.h"

#include <string>

namespace vortan {

// How a read proves what it read. A byte changed on the line arrives as a good one; only a
// second pass shows it.
enum class ReadCheck {
    SecondPass, // the whole flash is read again from a freshly sent address and compared
    FirstBytes, // only the first bytes are read again (Progrout::AvrRunConfirmed)
};

// Clears the image and fills it from address 0 with the target's whole flash; Done when every
// byte arrived from where it was asked and, with SecondPass, read the same again. Otherwise, in
// phase Read:
//   NoReply at NO_ADDRESS: the target did not enter programming mode, the image is cleared;
//   NoReply at an address: the first byte that did not arrive, the image keeps those before it;
//   Moved: the bytes came from another place than asked (Progrout::AvrRunConfirmed), cleared;
//   Mismatch at an address: the second pass read another byte there, cleared;
//   Erased: the second pass read a blank flash where the first had read data, cleared;
//   Locked: every byte read was 00, as a target whose lock bits are set answers, cleared;
//   Cancelled at an address: the user cancelled there, the image keeps the bytes before it.
// A processor without a flash size is refused (UnknownPartRefusal) in phase Start: nothing is
// sent and the image stays as it was. The message is the one ReadAvrFailure gives.
RunEnd ReadAvr(AvrJob& J, Progress& P, ReadCheck Check = ReadCheck::SecondPass);

// What a read that did not complete shows, in the language given.
std::string ReadAvrFailure(const RunEnd& End, int32_t Language);

// The (German) hint when every byte read is 00; the target-flash dump shows it too.
inline constexpr const char* ALL_ZERO_TEXT = "Alle Bytes 00 --> Prozessor gesperrt ? (Lock-Bits ?!?!)";

} // namespace vortan
