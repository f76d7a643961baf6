#include "cli/CliArgs.h"

#include <array>
#include <map>

namespace vortan::cli {

const char* const USAGE =
    "usage: vortan-cli info FILE [--format F] [--lang de|en]\n"
    "       vortan-cli convert IN --from F OUT --to F [--lang de|en]\n"
    "F is a format number 0-8 or one of: bin, hexdump, ihex, ihex-ext, tek, tek-ext, s1, s2, s3\n"
    "(info reads bin unless told otherwise)\n";

std::optional<int32_t> ParseFormat(const std::string& Text) {
    static constexpr std::array<const char*, 9> NAMES{"bin",     "hexdump", "ihex", "ihex-ext", "tek",
                                                      "tek-ext", "s1",      "s2",   "s3"};
    for (std::size_t I = 0; I < NAMES.size(); ++I) {
        if (Text == NAMES[I] || Text == std::to_string(I)) return static_cast<int32_t>(I);
    }
    return std::nullopt;
}

std::optional<CliArgs> ParseArgs(const std::vector<std::string>& Args) {
    if (Args.empty()) return std::nullopt;
    CliArgs A;
    if (Args[0] == "--help" || Args[0] == "-h" || Args[0] == "help") return A;
    if (Args[0] == "info") {
        A.Cmd = Command::Info;
    } else if (Args[0] == "convert") {
        A.Cmd = Command::Convert;
    } else {
        return std::nullopt;
    }

    std::map<std::string, std::string> Options;
    std::vector<std::string> Files;
    for (std::size_t I = 1; I < Args.size(); ++I) {
        const std::string& Arg = Args[I];
        if (Arg.rfind("--", 0) != 0) {
            Files.push_back(Arg);
            continue;
        }
        // Every option takes a value, and none may be given twice.
        if (I + 1 >= Args.size() || !Options.emplace(Arg, Args[I + 1]).second) return std::nullopt;
        ++I;
    }

    const auto Take = [&Options](const std::string& Name) -> std::optional<std::string> {
        const auto It = Options.find(Name);
        if (It == Options.end()) return std::nullopt;
        std::string Value = It->second;
        Options.erase(It);
        return Value;
    };
    if (const auto Lang = Take("--lang")) {
        if (*Lang == "de")
            A.Language = 1;
        else if (*Lang != "en")
            return std::nullopt;
    }

    if (A.Cmd == Command::Info) {
        if (Files.size() != 1) return std::nullopt;
        A.In = Files[0];
        if (const auto F = Take("--format")) {
            const auto Format = ParseFormat(*F);
            if (!Format) return std::nullopt;
            A.FromFormat = *Format;
        }
    } else {
        const auto From = Take("--from");
        const auto To = Take("--to");
        if (Files.size() != 2 || !From || !To) return std::nullopt;
        const auto FromFormat = ParseFormat(*From);
        const auto ToFormat = ParseFormat(*To);
        if (!FromFormat || !ToFormat) return std::nullopt;
        A.In = Files[0];
        A.Out = Files[1];
        A.FromFormat = *FromFormat;
        A.ToFormat = *ToFormat;
    }
    // An option that the command does not know is bad usage.
    if (!Options.empty()) return std::nullopt;
    return A;
}

} // namespace vortan::cli
