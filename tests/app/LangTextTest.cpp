// The message lookup that every unit shares, with both rules for untranslated texts.
#include "config/LangText.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

constexpr TextPair TABLE[] = {{"Bereit", "Ready"}, {"Nicht bereit", "Not Ready"}};

TEST(LangText, LookupIsExactAndEachRuleDecidesWhatUntranslatedTextsGive) {
    struct Case {
        Untranslated Rule;
        int32_t Language;
        const char* In;
        const char* Out;
    };
    const Case CASES[] = {
        {Untranslated::KeepGerman, 1, "Bereit", "Bereit"},
        {Untranslated::KeepGerman, 2, "Bereit", "Ready"},
        {Untranslated::KeepGerman, 2, "Nicht bereit", "Not Ready"},
        {Untranslated::KeepGerman, 2, "bereit", "bereit"},
        {Untranslated::KeepGerman, 2, "Bereit ", "Bereit "},
        {Untranslated::KeepGerman, 7, "Bereit", "Bereit"},
        {Untranslated::TextMissing, 1, "Unbekannt", "Unbekannt"},
        {Untranslated::TextMissing, 2, "Bereit", "Ready"},
        {Untranslated::TextMissing, 2, "Unbekannt", "Text missing"},
        {Untranslated::TextMissing, 0, "Bereit", "Text missing"},
    };
    for (const Case& C : CASES) {
        SCOPED_TRACE(std::string(C.In) + " / " + std::to_string(C.Language));
        EXPECT_EQ(LKorr(TABLE, C.Rule, C.Language, C.In), C.Out);
    }
}

} // namespace
} // namespace vortan
