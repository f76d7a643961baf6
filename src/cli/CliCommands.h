#pragma once
// The commands of vortan-cli over the core's memory image and format dispatch.

#include "cli/BoxArgs.h"
#include "cli/CliArgs.h"
#include "image/MemRout.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace vortan::cli {

// Bounds and descriptor values, one "Name: value" line each.
std::string InfoText(const MemImage& Mem);
// info or convert as the command line names them; empty with P set on bad usage.
std::optional<CliArgs> FileCommandArgs(const BoxArgs& A, UsageProblem& P);
// Runs the command; errors go to Err as the result text. Returns the exit status.
int RunCommand(const CliArgs& A, MemImage& Mem, std::ostream& Out, std::ostream& Err);

} // namespace vortan::cli
