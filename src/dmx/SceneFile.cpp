#include "dmx/SceneFile.h"

#include "base/FileIo.h"
#include "base/FileRead.h"

#include <cstdio>
#include <system_error>

namespace vortan {
namespace {

constexpr std::size_t BOM_BYTES = 3;

} // namespace

bool DecodeScene(std::string_view Bytes, DmxArray& Ary) {
    Bytes = SkipBom(Bytes);
    if (Bytes.size() < SCENE_FILE_BYTES) return false;
    DmxArray Read;
    for (std::size_t I = 0; I < Read.size(); ++I) {
        uint32_t V = 0;
        for (std::size_t B = 0; B < 4; ++B)
            V |= static_cast<uint32_t>(static_cast<unsigned char>(Bytes[4 * I + B])) << (8 * B);
        // A channel sends one byte: 1000 would go out as 232 and be saved back as 1000.
        if (V > 0xFF) return false;
        Read[I] = static_cast<int32_t>(V);
    }
    Ary = Read;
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

bool ReadSceneFile(const std::filesystem::path& FN, DmxArray& Ary) {
    std::error_code Ec;
    if (!std::filesystem::is_regular_file(FN, Ec)) return false;
    const FilePtr F = OpenFile(FN, "rb");
    if (!F) return false;
    std::array<char, BOM_BYTES + SCENE_FILE_BYTES> Raw{};
    const std::size_t N = std::fread(Raw.data(), 1, Raw.size(), F.get());
    return DecodeScene(std::string_view(Raw.data(), N), Ary);
}

} // namespace vortan
