#pragma once
// Counts what the box hears and says, and says when a requested fault is due.

#include "SimOptions.h"

#include <string>

namespace vortan::sim {

class FaultInjector {
  public:
    // A seed in F adds the one fault it draws to the ones F asks for.
    explicit FaultInjector(const SimFaults& F);

    // One byte from the host reaches the box's line: what the box gets, or -1 when nothing.
    int32_t HostByte(uint8_t B);
    // Whether the box has vanished: nothing leaves it and nothing reaches it any more.
    bool Vanished() const {
        return (Cfg.VanishAfterBytes >= 0 && Bytes >= Cfg.VanishAfterBytes) ||
               (Cfg.VanishAfterReplies >= 0 && Replies >= Cfg.VanishAfterReplies);
    }
    // One reply byte is about to leave: what the host gets, or -1 when it is lost.
    int32_t ReplyByte(uint8_t B);
    // One block write is being answered; true when its echo must be wrong.
    bool WrongEcho();
    // One target page load is being answered; true when its checksum must be wrong.
    bool WrongPageSum();
    // The target is about to answer; false once it has gone silent.
    bool TargetAnswers();

    const SimFaults& Config() const { return Cfg; }
    // What has passed so far: bytes from the host, reply bytes, answers of the target, block
    // writes and target page loads answered.
    int64_t HostBytes() const { return Bytes; }
    int64_t ReplyBytes() const { return Replies; }
    int64_t TargetReplies() const { return TargetReplies_; }
    int64_t BlockWrites() const { return Blocks; }
    int64_t TargetPageLoads() const { return PageLoads; }
    // The fault the seed drew, as the command-line option that asks for it; empty without a seed.
    const std::string& SeededFault() const { return Seeded; }

  private:
    void DrawFromSeed();

    SimFaults Cfg;
    std::string Seeded;
    int64_t Bytes = 0;
    int64_t Replies = 0;
    int64_t Blocks = 0;
    int64_t PageLoads = 0;
    int64_t TargetReplies_ = 0;
};

} // namespace vortan::sim
