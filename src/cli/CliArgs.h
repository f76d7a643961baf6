#pragma once
// What info and convert work on.

#include <cstdint>
#include <optional>
#include <string>

namespace vortan::cli {

enum class Command { Info, Convert };

struct CliArgs {
    Command Cmd = Command::Info;
    std::string In;
    std::string Out;
    int32_t FromFormat = 0; // info: --format, convert: --from
    int32_t ToFormat = 0;
    int32_t Language = 2;
};

// Format number 0..8 or its name (bin, hexdump, ihex, ihex-ext, tek, tek-ext, s1, s2, s3).
std::optional<int32_t> ParseFormat(const std::string& Text);

} // namespace vortan::cli
