#pragma once
// The maker's lines of the About window, kept here so that they change in one place.

namespace vortan {

inline constexpr const char* MAKER_NAME = "Kesto";
inline constexpr const char* MAKER_LINES[] = {"AVR in-system programmers", "and DMX lighting"};

} // namespace vortan
