/*
 * Tests the text rules that string tables rest on: what counts as valid UTF-8, where a text may be
 * cut, and which entries Assign refuses. The cut matters to callers with short buffers, who must
 * not receive half a character.
 */
#include "platform/resources/string_table.h"
#include "platform/resources/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, AcceptsWellFormedTextOnly) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xC3\xA9", true},             // é
        {"\xE3\x83\x93", true},         // ビ
        {"\xF0\x9D\x84\x9E", true},     // U+1D11E
        {"\xF4\x8F\xBF\xBF", true},     // U+10FFFF
        {"\xC0\x80", false},            // overlong NUL
        {"\xE0\x80\xAF", false},        // overlong "/"
        {"\xED\xA0\x80", false},        // surrogate
        {"\xF4\x90\x80\x80", false},    // above U+10FFFF
        {"\xE3\x83", false},            // cut short
        {"\x80", false},                // stray continuation
        {"\xF8\x88\x80\x80\x80", false} // five-byte form
    };
    for (const Case& c : cases)
        EXPECT_EQ(orvella::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(Utf8, PrefixNeverEndsInsideACharacter) {
    const std::string text = "a\xE3\x83\x93"
                             "c"; // a, a three-byte character, c
    // The index is max. The three-byte character fills bytes 1 to 3, so limits 2 and 3 fall back
    // to 1 and limit 4 takes it whole. A limit of 6 exceeds the text and gives its length, 5.
    const std::size_t expected[] = {0, 1, 1, 1, 4, 5, 5};
    for (std::size_t max = 0; max < std::size(expected); ++max)
        EXPECT_EQ(orvella::Utf8PrefixLength(text, max), expected[max]) << max;
}

TEST(StringTable, RefusesTextsACallerCouldNotTellApart) {
    using Entries = std::vector<orvella::StringTable::Entry>;
    // An empty text would look like a missing string, and a NUL would end the text early for a C
    // string reader. The explicit length 3 keeps the bytes from the NUL onwards in the test entry.
    const Entries bad[] = {
        {{1, "a"}, {1, "b"}},
        {{1, ""}},
        {{1, std::string("a\0b", 3)}},
        {{1, "\xFF"}},
    };
    for (const Entries& entries : bad) {
        orvella::StringTable table;
        // Filling the table first shows that a refused Assign also drops the earlier entries.
        ASSERT_TRUE(table.Assign({{5, "kept?"}}));
        EXPECT_FALSE(table.Assign(entries));
        EXPECT_TRUE(table.entries().empty());
    }
}

} // namespace
