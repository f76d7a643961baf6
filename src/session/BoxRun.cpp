#include "session/BoxRun.h"

#include "config/CoTypVar.h"

namespace vortan {

BoxRun RunBoxCommand(Progrout& Prog, const std::function<void(LinkSession&)>& Work, const BoxRunOptions& O) {
    LinkSession Link(Prog, O.Identify);
    if (!Link.Owned()) return {};
    if (const auto& Holder = Link.Com.PortHeldBy)
        return {BoxRunEnd::PortHeld, TargetAfterRun::Keep, false, *Holder};
    if (!Link.Ready()) return {BoxRunEnd::NoBox, TargetAfterRun::Keep, false, {}};
    Link.Target = O.Target;
    Work(Link);
    // The work may have closed and opened the link again; the release goes out on the link as it is.
    if (Link.Target == TargetAfterRun::Release) Prog.ReleaseReset();
    return {BoxRunEnd::Ran, Link.Target, Link.Vanished(), {}};
}

std::string PortHeldText(int32_t Language, const std::string& Port, const std::string& HeldBy) {
    if (Language == ENGLISH) return Port + " is in use by " + (HeldBy.empty() ? "another program" : HeldBy);
    return HeldBy.empty() ? Port + " ist von einem anderen Programm belegt"
                          : Port + " ist belegt von " + HeldBy;
}

} // namespace vortan
