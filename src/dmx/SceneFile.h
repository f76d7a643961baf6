#pragma once
// The fader console's scene files: the whole channel array as one record of 32-bit
// little-endian values, index 0 first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vortan {

inline constexpr int DMX_ARY_LEN = 566;
inline constexpr std::size_t SCENE_FILE_BYTES = DMX_ARY_LEN * 4;

using DmxArray = std::array<int32_t, DMX_ARY_LEN>;
using SceneBytes = std::array<char, SCENE_FILE_BYTES>;

// The channels of a scene record; false, and Ary untouched, when the bytes are fewer than a
// record. Bytes after the record are not looked at.
bool DecodeScene(std::string_view Bytes, DmxArray& Ary);
SceneBytes EncodeScene(const DmxArray& Ary);

} // namespace vortan
