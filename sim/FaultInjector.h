#pragma once
// Counts what the box does and says when a requested fault is due.

#include "SimOptions.h"

namespace vortan::sim {

class FaultInjector {
  public:
    explicit FaultInjector(const SimFaults& F) : Cfg(F) {}

    // One byte arrived from the host; false when the box has gone silent.
    bool AcceptByte();
    // One reply byte is about to leave; false when it is the one to drop.
    bool PassReply();
    // One block write is being answered; true when its echo must be wrong.
    bool WrongEcho();
    // One target page load is being answered; true when its checksum must be wrong.
    bool WrongPageSum();
    // The target is about to answer; false once it has gone silent.
    bool TargetAnswers();

    const SimFaults& Config() const { return Cfg; }

  private:
    SimFaults Cfg;
    int64_t Bytes = 0;
    int64_t Replies = 0;
    int64_t Blocks = 0;
    int64_t PageLoads = 0;
    int64_t TargetReplies = 0;
};

} // namespace vortan::sim
