// libFuzzer entry for the fader console's scene files: a whole record of channel values must
// decode and encode back to its own bytes; a shorter one, or one with a value above 255, must be
// refused and leave the channels alone.

#include "base/FileRead.h"
#include "dmx/SceneFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Every 32-bit value of the record is a channel value: its three high bytes are 0.
bool AllChannelValues(std::string_view Record) {
    for (std::size_t I = 0; I < Record.size(); I += 4)
        if (Record[I + 1] != 0 || Record[I + 2] != 0 || Record[I + 3] != 0) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    using namespace vortan;
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    const std::string_view Record = SkipBom(Bytes).substr(0, SCENE_FILE_BYTES);
    DmxArray Ary;
    Ary.fill(-7);
    if (!DecodeScene(Bytes, Ary)) {
        if ((Record.size() == SCENE_FILE_BYTES && AllChannelValues(Record)) ||
            std::any_of(Ary.begin(), Ary.end(), [](int32_t V) { return V != -7; }))
            std::abort();
        return 0;
    }
    const SceneBytes Again = EncodeScene(Ary);
    if (Record != std::string_view(Again.data(), Again.size())) std::abort();
    return 0;
}
