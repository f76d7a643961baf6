#pragma once
// Status texts of the programming window: German in, the current language out; an English
// text without a pair shows as "Text missing".

#include <cstdint>
#include <string>
#include <string_view>

namespace vortan {

std::string ProgLKorr(int32_t Language, std::string_view S);

} // namespace vortan
