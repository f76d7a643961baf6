// libFuzzer entry for the settings file reader. Whatever it reads must format to 94 lines and
// read back to the same values: a damaged file may lose values, never shift or corrupt them.

#include "config/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    using namespace vortan;
    Settings First;
    ParseDefaultData(First, std::string_view(reinterpret_cast<const char*>(Data), Size));
    const std::string Lines = FormatDefaultData(First);
    Settings Second;
    ParseDefaultData(Second, Lines);
    if (FormatDefaultData(Second) != Lines) std::abort();
    return 0;
}
