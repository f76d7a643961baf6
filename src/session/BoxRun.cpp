#include "session/BoxRun.h"

namespace vortan {

BoxRun RunBoxCommand(Progrout& Prog, const std::function<void(LinkSession&)>& Work, const BoxRunOptions& O) {
    LinkSession Link(Prog, O.Identify);
    if (!Link.Owned()) return {};
    if (!Link.Ready()) return {BoxRunEnd::NoBox};
    Link.Target = O.Target;
    Work(Link);
    // The work may have closed and opened the link again; the release goes out on the link as it is.
    if (Link.Target == TargetAfterRun::Release) Prog.ReleaseReset();
    return {BoxRunEnd::Ran, Link.Target};
}

} // namespace vortan
