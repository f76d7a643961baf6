#include "cli/CliArgs.h"

#include <array>

namespace vortan::cli {

std::optional<int32_t> ParseFormat(const std::string& Text) {
    static constexpr std::array<const char*, 9> NAMES{"bin",     "hexdump", "ihex", "ihex-ext", "tek",
                                                      "tek-ext", "s1",      "s2",   "s3"};
    for (std::size_t I = 0; I < NAMES.size(); ++I) {
        if (Text == NAMES[I] || Text == std::to_string(I)) return static_cast<int32_t>(I);
    }
    return std::nullopt;
}

} // namespace vortan::cli
