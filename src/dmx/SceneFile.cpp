#include "dmx/SceneFile.h"

namespace vortan {

bool DecodeScene(std::string_view Bytes, DmxArray& Ary) {
    if (Bytes.size() < SCENE_FILE_BYTES) return false;
    for (std::size_t I = 0; I < Ary.size(); ++I) {
        uint32_t V = 0;
        for (std::size_t B = 0; B < 4; ++B)
            V |= static_cast<uint32_t>(static_cast<unsigned char>(Bytes[4 * I + B])) << (8 * B);
        Ary[I] = static_cast<int32_t>(V);
    }
    return true;
}

SceneBytes EncodeScene(const DmxArray& Ary) {
    SceneBytes Raw{};
    for (std::size_t I = 0; I < Ary.size(); ++I) {
        const auto V = static_cast<uint32_t>(Ary[I]);
        for (std::size_t B = 0; B < 4; ++B)
            Raw[4 * I + B] = static_cast<char>((V >> (8 * B)) & 0xFF);
    }
    return Raw;
}

} // namespace vortan
