#pragma once
// Reading the target's flash back into the image.

#include "programming/AvrJob.h"

namespace vortan {

// Clears the image and fills it from address 0 with the target's whole flash.
// Returns -1 when every byte arrived; otherwise the address of the first byte that did not
// arrive, and the image keeps the bytes read before it. A processor without a flash size is
// refused (UnknownPartRefusal): 0, nothing is sent and the image stays as it was.
int32_t ReadAvr(AvrJob& J, Progress& P);

} // namespace vortan
