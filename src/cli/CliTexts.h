#pragma once
// Messages of the command line: German in, the settings' language out.

#include <cstdint>
#include <string>
#include <string_view>

namespace vortan::cli {

std::string CliText(int32_t Language, std::string_view German);

} // namespace vortan::cli
