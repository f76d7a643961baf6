#pragma once
// The commands of vortan-cli that talk to the box, each over the core sequence its window uses.

#include "cli/BoxArgs.h"
#include "cli/Outcome.h"
#include "cli/Session.h"

#include <chrono>
#include <iosfwd>

namespace vortan::cli {

// What a command works with: the session, its arguments, where listings go, and whether a
// progress bar goes to the error stream.
struct CommandRun {
    Session& Ses;
    const BoxArgs& A;
    std::ostream& Out;
    std::ostream& Err;
    bool Bar;
};

// Runs A's command (A is not a help request).
Outcome RunBoxCommand(CommandRun& R);

// One group of commands per file.
Outcome RunPorts(CommandRun& R);
Outcome RunIdentify(CommandRun& R);
Outcome RunProgram(CommandRun& R);
Outcome RunVerify(CommandRun& R);
Outcome RunRead(CommandRun& R);
Outcome RunErase(CommandRun& R);
Outcome RunLock(CommandRun& R);
Outcome RunSlots(CommandRun& R);
Outcome RunEraseSlots(CommandRun& R);
Outcome RunStore(CommandRun& R);
Outcome RunDump(CommandRun& R);
Outcome RunFixtureUpdate(CommandRun& R);
Outcome RunBoxUpdate(CommandRun& R);

// Seconds since Start, for the outcome's figures.
double SecondsSince(std::chrono::steady_clock::time_point Start);

} // namespace vortan::cli
