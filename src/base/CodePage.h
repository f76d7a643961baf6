#pragma once
// The box and the images carry their texts (descriptor titles, slot names) as 8-bit bytes of
// Windows-1252; the program holds every text as UTF-8. These two convert where such a text
// comes in or goes out.

#include <string>
#include <string_view>

namespace vortan {

// Every byte has a character, so a text read and written again keeps its bytes.
std::string Cp1252ToUtf8(std::string_view Bytes);

// A character the code page lacks, and a byte that is not UTF-8, become '?'.
std::string Utf8ToCp1252(std::string_view Text);

} // namespace vortan
