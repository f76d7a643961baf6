#pragma once
// The fader console's scene files: the whole channel array as one record of 32-bit
// little-endian values, index 0 first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vortan {

inline constexpr int DMX_ARY_LEN = 566;
inline constexpr std::size_t SCENE_FILE_BYTES = DMX_ARY_LEN * 4;

using DmxArray = std::array<int32_t, DMX_ARY_LEN>;
using SceneBytes = std::array<char, SCENE_FILE_BYTES>;

// The channels of a scene record; false, and Ary untouched, when the bytes are fewer than a
// record or a value is no channel value 0..255. A leading UTF-8 byte-order mark is skipped (no
// record begins with it, as its first value would be far above 255); bytes after the record
// are not looked at.
bool DecodeScene(std::string_view Bytes, DmxArray& Ary);
SceneBytes EncodeScene(const DmxArray& Ary);
// DecodeScene of the file FN's first bytes; false, and Ary untouched, when it cannot be read.
bool ReadSceneFile(const std::filesystem::path& FN, DmxArray& Ary);

} // namespace vortan
