#pragma once
// The commands of vortan-cli over the core's memory image and format dispatch.

#include "cli/BoxArgs.h"
#include "cli/CliArgs.h"
#include "cli/Outcome.h"
#include "image/MemRout.h"

#include <optional>
#include <string>

namespace vortan::cli {

// info or convert as the command line names them; empty with P set on bad usage.
std::optional<CliArgs> FileCommandArgs(const BoxArgs& A, UsageProblem& P);
// Runs the command: info's bounds and descriptor values as fields (one "Name: value" line each
// in the text), convert's image written; a failed load or save is the message.
Outcome RunCommand(const CliArgs& A, MemImage& Mem);

} // namespace vortan::cli
