#pragma once
// Where the parts of the box put the bytes they send back to the host.

#include <cstdint>

namespace vortan::sim {

class ReplySink {
  public:
    virtual ~ReplySink() = default;
    // Queues one byte that leaves the box DelayMs from now (the time the box works on it).
    virtual void Reply(uint8_t Byte, int64_t DelayMs = 0) = 0;
};

} // namespace vortan::sim
