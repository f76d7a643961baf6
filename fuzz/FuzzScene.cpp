// libFuzzer entry for the fader console's scene files: a record long enough must decode and
// encode back to its own bytes; a shorter one must be refused and leave the channels alone.

#include "dmx/SceneFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    using namespace vortan;
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    DmxArray Ary;
    Ary.fill(-7);
    if (!DecodeScene(Bytes, Ary)) {
        if (Size >= SCENE_FILE_BYTES ||
            std::any_of(Ary.begin(), Ary.end(), [](int32_t V) { return V != -7; }))
            std::abort();
        return 0;
    }
    const SceneBytes Again = EncodeScene(Ary);
    if (Bytes.substr(0, SCENE_FILE_BYTES) != std::string_view(Again.data(), Again.size())) std::abort();
    return 0;
}
