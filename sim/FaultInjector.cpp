#include "FaultInjector.h"

#include <algorithm>

namespace vortan::sim {

namespace {

// A fault kind a seed can draw, and the option that asks for it by hand.
struct SeedKind {
    const char* Option;
    int64_t SimFaults::*At;
    uint8_t SimFaults::*Mask; // nullptr: the kind takes no mask
};

constexpr SeedKind SEED_KINDS[] = {
    {"--drop-reply", &SimFaults::DropReplyN, nullptr},
    {"--corrupt-reply", &SimFaults::CorruptReplyN, &SimFaults::CorruptReplyMask},
    {"--wrong-echo", &SimFaults::WrongEchoFrom, nullptr},
    {"--wrong-page-sum", &SimFaults::WrongPageSumN, nullptr},
    {"--silent-target", &SimFaults::SilentTargetAfter, nullptr},
    {"--lose-host-byte", &SimFaults::LoseHostByteN, nullptr},
    {"--corrupt-host-byte", &SimFaults::CorruptHostByteN, &SimFaults::CorruptHostMask},
    {"--vanish-after", &SimFaults::VanishAfterBytes, nullptr},
};

// splitmix64: the same numbers from the same seed on every platform.
uint64_t NextRandom(uint64_t& State) {
    State += 0x9E3779B97F4A7C15ULL;
    uint64_t Z = State;
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBULL;
    return Z ^ (Z >> 31);
}

} // namespace

FaultInjector::FaultInjector(const SimFaults& F) : Cfg(F) {
    if (Cfg.Seed != 0) DrawFromSeed();
}

void FaultInjector::DrawFromSeed() {
    uint64_t State = Cfg.Seed;
    const SeedKind& Kind = SEED_KINDS[NextRandom(State) % std::size(SEED_KINDS)];
    const auto Span = static_cast<uint64_t>(std::max<int64_t>(Cfg.SeedSpan, 1));
    const auto At = static_cast<int64_t>(1 + NextRandom(State) % Span);
    const auto Mask = static_cast<uint8_t>(1 + NextRandom(State) % 255);
    Cfg.*Kind.At = At;
    Seeded = std::string(Kind.Option) + " " + std::to_string(At);
    if (Kind.Mask != nullptr) {
        Cfg.*Kind.Mask = Mask;
        Seeded += ":" + std::to_string(Mask);
    }
}

int32_t FaultInjector::HostByte(uint8_t B) {
    ++Bytes;
    if (Cfg.SilentAfterBytes >= 0 && Bytes > Cfg.SilentAfterBytes) return -1;
    if (Bytes == Cfg.LoseHostByteN) return -1;
    if (Bytes == Cfg.CorruptHostByteN) return B ^ Cfg.CorruptHostMask;
    return B;
}

int32_t FaultInjector::ReplyByte(uint8_t B) {
    ++Replies;
    if (Replies == Cfg.DropReplyN) return -1;
    if (Replies == Cfg.CorruptReplyN) return B ^ Cfg.CorruptReplyMask;
    return B;
}

bool FaultInjector::WrongEcho() {
    ++Blocks;
    return Cfg.WrongEchoFrom > 0 && Blocks >= Cfg.WrongEchoFrom &&
           Blocks < Cfg.WrongEchoFrom + Cfg.WrongEchoCount;
}

bool FaultInjector::WrongPageSum() {
    return ++PageLoads == Cfg.WrongPageSumN;
}

bool FaultInjector::TargetAnswers() {
    if (Cfg.SilentTargetAfter >= 0 && TargetReplies_ >= Cfg.SilentTargetAfter) return false;
    ++TargetReplies_;
    return true;
}

} // namespace vortan::sim
