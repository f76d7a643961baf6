#include "SimLink.h"

namespace vortan::sim {

bool SimLink::Open(const std::string&, int32_t Baud) {
    Baud_ = Baud > 0 ? Baud : 115200;
    IsOpen_ = true;
    return true;
}

void SimLink::WireTime() {
    if (!Pacing) return;
    OwedUs += 10'000'000 / Baud_;
    if (OwedUs >= 1000) {
        Clk.SleepMs(OwedUs / 1000);
        OwedUs %= 1000;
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
