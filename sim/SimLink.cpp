#include "SimLink.h"

namespace vortan::sim {

bool SimLink::Open(const std::string&, int32_t Baud) {
    Baud_ = Baud > 0 ? Baud : 115200;
    Owed = 0;
    IsOpen_ = true;
    return true;
}

void SimLink::WireTime() {
    if (!Pacing) return;
    // Counted in 1/Baud microseconds so that no rounding piles up.
    Owed += 10'000'000;
    const int64_t PerMs = 1000LL * Baud_;
    if (Owed >= PerMs) {
        Clk.SleepMs(Owed / PerMs);
        Owed %= PerMs;
    }
}

bool SimLink::Write(const uint8_t* Data, std::size_t Count) {
    if (!IsOpen_) return false;
    for (std::size_t I = 0; I < Count; ++I) {
        WireTime();
        Box_.Feed(Data[I]);
    }
    return true;
}

int32_t SimLink::ReadByte(int32_t TimeoutMs) {
    if (!IsOpen_) return -1;
    const int64_t Wait = TimeoutMs > 0 ? TimeoutMs : 0;
    {
        Box_.Advance();
        const int64_t Now = Clk.NowMs();
        if (Box_.HasReply() && Box_.NextReplyDueMs() <= Now + Wait) {
            if (Box_.NextReplyDueMs() > Now) Clk.SleepMs(Box_.NextReplyDueMs() - Now);
            WireTime();
            return Box_.PopReply();
        }
    }
    Clk.SleepMs(Wait);
    return -1;
}

void SimLink::Purge() {
    if (IsOpen_) Box_.DropArrived();
}

} // namespace vortan::sim
