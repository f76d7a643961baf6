#pragma once
// Every single fault, not a sample: each conversation runs once for every byte the host sends
// and every byte the box answers, with that byte lost and with each of its bits flipped, and
// once with the box gone after each of its replies. A run that reports success is judged by
// everything the simulator holds afterwards, never by what the program says.

#include "FaultMatrix.h"
#include "sim/SimOptions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vortan::faults {

struct SweepConversation {
    std::string Name;
    sim::SimOptions Options;
    std::function<void(Bench&)> Prepare;
    std::function<Ran(Bench&)> Run;
    // What the run leaves outside the simulator: the file it wrote, the lines it showed.
    std::function<std::string(Bench&)> Output;
    // What no command of the box can read back, besides fuses and lock bits: the box's
    // firmware (its bootloader has no read and no page check) or the fixture's flash (the DMX
    // line answers nothing). A difference there alone is named, not counted as a false success.
    enum class Unreadable { Nothing, Firmware, FixtureFlash } Beyond = Unreadable::Nothing;
};
// The conversations of the sweep. Long: with an image of many pages instead of a few.
const std::vector<SweepConversation>& SweepConversations(bool Long);
const char* SweepName(const SweepConversation& C);

enum class SingleFault { HostLost, HostFlipped, ReplyLost, ReplyFlipped, VanishAfterReply };
struct FaultAt {
    SingleFault Kind;
    int64_t At;      // the byte (1-based) in the host's stream or in the box's replies
    uint8_t Bit = 0; // for a flipped byte
};
std::string FaultText(const SweepConversation& C, const FaultAt& F);

// Every single fault that conversation C offers.
std::vector<FaultAt> SingleFaultsOf(const SweepConversation& C);

enum class Verdict {
    Held,       // success with the whole state of the fault-free run, or a failure reported
    FalseDone,  // success reported, but the simulator holds something else
    Unreadable, // success, and only what no command can read back differs: a fuse, a lock bit
                // that leaves the part readable, or what the conversation names (Beyond)
    Hang,       // the run outlived its bound
};
struct SweepResult {
    Verdict What = Verdict::Held;
    std::string Detail; // what the simulator holds where it differs
    bool Success = false;
    std::string Shown; // what the run showed last
};
SweepResult RunSingle(const SweepConversation& C, const FaultAt& F);

// The place in the host's stream (1-based) where the fault-free run of C sent its N-th byte
// equal to Byte after the byte Before (-1: any), N -1 the last such byte; 0 when there is none.
int64_t HostPlace(const SweepConversation& C, int32_t Before, uint8_t Byte, int N = 1);
// The conversation of that name, or nullptr.
const SweepConversation* SweepConversationNamed(const std::string& Name);
// Whether the fault-free run of C ended in success.
bool SweepReferenceDone(const SweepConversation& C);

} // namespace vortan::faults
