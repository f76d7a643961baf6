// libFuzzer entry for the processor-file association reader: the first byte picks the length of
// the name looked for, the rest is the file content. A match must encode back to a record that
// finds the same name.

#include "config/ProzFileAss.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    using namespace vortan;
    if (Size == 0) return 0;
    const std::string_view Rest(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    const std::string_view Name = Rest.substr(0, Data[0] % (PROZ_FILE_ASS_FN_MAX + 1));
    TProzFileAss Found;
    if (FindProzFileAss(Rest, Name, Found) < 0) return 0;
    const ProzFileAssBytes Again = EncodeProzFileAss(Found);
    TProzFileAss Twice;
    if (FindProzFileAss(std::string_view(Again.data(), Again.size()), Found.FN, Twice) != 0) std::abort();
    return 0;
}
