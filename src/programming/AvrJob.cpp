#include "programming/AvrJob.h"

#include "config/Catalogue.h"

#include <algorithm>

namespace vortan {

int32_t ProgStopAdr(const AvrJob& J) {
    return std::min(GetProzSizeInByte(J.S.ProzTyp) - 1, J.Mem.MemStopAdr);
}

} // namespace vortan
