#pragma once
// Command line of the commands that talk to the box: the options every one of them takes,
// the command's own arguments, and the help text of each.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vortan::cli {

// What every box command takes; empty or 0 means "as the settings say".
struct GlobalOptions {
    std::string Port; // COMn, a device path, or usb
    int32_t Baud = 0;
    int32_t Language = 0;
    bool Json = false;
    std::string Folder; // the program folder; when empty, the one the application would use
};

struct BoxArgs {
    std::string Command;
    GlobalOptions G;
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Values;
    std::set<std::string> Flags;
    bool Help = false;
    bool Version = false;

    std::optional<std::string> Value(const std::string& Name) const;
    bool Flag(const std::string& Name) const { return Flags.count(Name) != 0; }
};

// Bad usage: the text (German, the key of the command line's texts) and what it is about.
struct UsageProblem {
    std::string German;
    std::string Detail;
};
// The problem in the language.
std::string UsageText(const UsageProblem& P, int32_t Language);

// False with P set on bad usage; A then holds what was read up to the error (--json, --lang,
// the command).
bool ParseBoxArgs(const std::vector<std::string>& Args, BoxArgs& A, UsageProblem& P);
// The line that follows a usage error.
std::string UsageHint(const std::string& Command, int32_t Language);
// The overview of every command, and the help of one (empty for an unknown command).
std::string BoxUsage();
std::string CommandHelp(const std::string& Command);

// Every part of the catalogue: code, name, flash size, the avr-gcc and avrdude names.
std::string PartList();
// A processor by catalogue code or name, or by avr-gcc's -mmcu or avrdude's -p name (case does
// not matter).
std::optional<int32_t> ParseProcessor(const std::string& Text);
// One to three fuse bytes, hex, comma separated: low, high, extended.
std::optional<std::vector<int32_t>> ParseFuses(const std::string& Text);

} // namespace vortan::cli
