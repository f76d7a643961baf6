// Box and image texts: Windows-1252 bytes one way, UTF-8 the other.
#include "base/CodePage.h"

#include <gtest/gtest.h>
#include <string>

namespace vortan {
namespace {

TEST(CodePage, TextsConvertBothWays) {
    struct Case {
        std::string Bytes;
        std::string Text;
    };
    const Case CASES[] = {
        {"Lamp 2", "Lamp 2"},
        {"Gr\xFCn", "Grün"},
        {"\x80 \x84\x93\x94 \x8A\x9E\x9F", "€ „“” ŠžŸ"},
        {"\xA0\xA9\xDF\xFF", "\u00A0©ßÿ"},
        // The five bytes the code page leaves free stay as the C1 characters Windows gives them.
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
    };
    for (const Case& C : CASES) {
        EXPECT_EQ(Cp1252ToUtf8(C.Bytes), C.Text) << C.Text;
        EXPECT_EQ(Utf8ToCp1252(C.Text), C.Bytes) << C.Text;
    }
}

TEST(CodePage, EveryByteSurvivesTheWayThereAndBack) {
    std::string All;
    for (int B = 0; B < 256; ++B)
        All += static_cast<char>(B);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(All)), All);
}

TEST(CodePage, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    struct Case {
        std::string Text;
        std::string Bytes;
    };
    const Case CASES[] = {
        {"a→b", "a?b"},          // a character outside the code page
        {"😀x", "?x"},            // outside the basic plane
        {"\u0085", "?"},         // a C1 character that 85h does not stand for
        {"\xFCn", "?n"},         // Latin-1, not UTF-8
        {"\xC3", "?"},           // cut off
        {"\xC0\xAF", "??"},      // overlong
        {"\xED\xA0\x80", "???"}, // a surrogate
        {"\xE2\x82", "??"},      // three-byte lead with one follower
    };
    for (const Case& C : CASES)
        EXPECT_EQ(Utf8ToCp1252(C.Text), C.Bytes) << C.Text;
}

} // namespace
} // namespace vortan
