#include "SimHost.h"

#include "base/WordCode.h"

namespace vortan::sim {

std::vector<uint8_t> EncodeWord(uint8_t X1, uint8_t X2) {
    const auto A = EncodeWordByte(X1);
    const auto B = EncodeWordByte(X2);
    return {A[0], A[1], B[0], B[1]};
}

} // namespace vortan::sim
