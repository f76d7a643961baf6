#pragma once
// Every conversation with the box, run by the program's own core sequence against the
// in-process simulator on a fake clock, once without a fault and then with one fault of each
// kind at places spread over the run. Each faulty run is classified by what it reported and
// what the simulated box, target and fixtures hold afterwards.

#include "sim/SimOptions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vortan::faults {

enum class FaultKind {
    ReplyDropped,
    ReplyCorrupted,
    TargetSilent,
    HostByteLost,
    HostByteCorrupted,
    BoxVanishes
};
inline constexpr int FAULT_KINDS = 6;
const char* FaultKindName(FaultKind K);

enum class Outcome {
    TrueSuccess,     // (a) success reported, and the state is what was asked
    ReportedFailure, // (b) the system's message, the link closed, the target let go
    FalseSuccess,    // (c) success reported, but the state differs (or the link was left open)
    Hang,            // (d) the fake clock ran past the conversation's bound
};

// The program's side of one run: the simulated box, the link, the command set, the image and
// what the windows would show.
struct Bench;

// What a conversation reported.
struct Ran {
    bool Success = false;
    std::string Message;
};

struct Conversation {
    const char* Name;
    bool HasTarget; // the target's reset must be let go after a failure
    sim::SimOptions Options;
    std::function<void(Bench&)> Prepare;      // the state before the run, written into the simulator
    std::function<Ran(Bench&)> Run;           // the program's sequence
    std::function<std::string(Bench&)> State; // what the run leaves, compared with the fault-free run
    // False where the command set carries no check of what the box heard: a changed address or
    // data byte makes the box read or write another byte and say nothing of it.
    bool HostBytesChecked = true;
    // The DMX line to the fixtures answers nothing: a byte lost on the way cannot show either.
    bool OneWay = false;
    // The byte after every storage select is a place of its own for the host-byte faults.
    bool SectorPlaces = false;
};
const std::vector<Conversation>& Conversations();

// Whether a run of C with fault K is held to "no false success": the kinds of fault that no
// reply of the box can reveal are counted in the table but not held against the program.
bool Guarded(const Conversation& C, FaultKind K);

// One run of conversation C with fault K at the k-th byte, reply or target reply (k >= 1).
struct RunResult {
    Outcome What = Outcome::TrueSuccess;
    std::string Message; // what the user was shown last
    std::string Detail;  // for a false success or a hang: what differed
};
RunResult RunWithFault(const Conversation& C, FaultKind K, int64_t At);
// The same with a kind and a place drawn from Seed; Where says which.
RunResult RunWithSeed(const Conversation& C, uint64_t Seed, FaultKind& Kind, std::string& Where);

// The run without a fault: whether it reported success, and whether it changed what it works on
// (the target, a slot, the fixture, the box, the image or the text shown).
struct FaultFree {
    bool Success;
    bool Changed;
};
FaultFree FaultFreeRun(const Conversation& C);

// How many places the conversation offers a fault of kind K (0: the kind does not apply).
int64_t Places(const Conversation& C, FaultKind K);

// The places a matrix row uses: the first, the last and six spread between them.
std::vector<int64_t> SpreadPlaces(int64_t Count);
// The places of conversation C's row for kind K: the spread ones, and for a changed or lost host
// byte also every sector byte of a conversation with SectorPlaces.
std::vector<int64_t> MatrixPlaces(const Conversation& C, FaultKind K);

struct Tally {
    int64_t Counts[4] = {0, 0, 0, 0};
    std::vector<std::string> Findings; // one line per false success or hang
};

} // namespace vortan::faults
