#pragma once
// Message translation shared by every unit that issues messages: German is the source language,
// each unit owns a table of (German, English) pairs and decides what an untranslated text gives.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vortan {

struct TextPair {
    std::string_view German;
    std::string_view English;
};

enum class Untranslated {
    KeepGerman,  // the text comes back unchanged
    TextMissing, // "Text missing" whenever no English is found, also for an unknown language
};

// Exact, case-sensitive lookup of S among the German texts of Table.
std::string LKorr(std::span<const TextPair> Table, Untranslated Rule, int32_t Language, std::string_view S);

} // namespace vortan
