#include "FaultInjector.h"

namespace vortan::sim {

bool FaultInjector::AcceptByte() {
    ++Bytes;
    return Cfg.SilentAfterBytes < 0 || Bytes <= Cfg.SilentAfterBytes;
}

bool FaultInjector::PassReply() {
    ++Replies;
    return Replies != Cfg.DropReplyN;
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
    if (Cfg.SilentTargetAfter >= 0 && TargetReplies >= Cfg.SilentTargetAfter) return false;
    ++TargetReplies;
    return true;
}

} // namespace vortan::sim
