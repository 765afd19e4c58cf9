/*
 * Checks how string source text becomes a StringTable. A line holds an id, a tab and a text, while
 * blank lines and # comments are skipped. An error stops the parse with a message that starts with
 * the line number, and the table is left empty.
 */
#include "components/rescompile/string_source.h"

#include <gtest/gtest.h>

namespace {

TEST(StringSource, ReadsLinesEscapesAndComments) {
    // The source covers a CRLF ending, whose CR is dropped, a space after the tab, which is kept,
    // and a last line without newline. Doubled backslashes reach the parser as single ones.
    const std::string source = "# comment\n"
                               "\n"
                               "57344\tOrvella ビューア\r\n"
                               "57652\t dpi\n"
                               "128\ta\\n\\nb\\tc\\\\d\n"
                               "0\tlast line without newline";
    orvella::StringTable table;
    std::string error;
    ASSERT_TRUE(orvella::ParseStringSource(source, table, error)) << error;
    EXPECT_EQ(table.entries().size(), 4u);
    EXPECT_EQ(*table.Find(57344), "Orvella ビューア");
    EXPECT_EQ(*table.Find(57652), " dpi");
    EXPECT_EQ(*table.Find(128), "a\n\nb\tc\\d");
    EXPECT_EQ(*table.Find(0), "last line without newline");
}

TEST(StringSource, NamesTheLineOfAnError) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The failing line always comes third, after a valid entry and a comment, so comments must
    // count as lines. 65536 is one past the largest 16-bit id, and the last case repeats the id of
    // the first line.
    const Case cases[] = {
        {"12 no tab", "expected id"},
        {"\ttext", "bad string id"},
        {"12a\ttext", "bad string id"},
        {"-1\ttext", "bad string id"},
        {"65536\ttext", "bad string id"},
        {"12\t", "empty text"},
        {"12\tbad \\q escape", "unknown escape"},
        {"12\ttrailing \\", "unknown escape"},
        {"12\t\xFF", "not UTF-8"},
        {"1\trepeated", "string id 1 repeats"},
    };
    for (const Case& c : cases) {
        orvella::StringTable table;
        std::string error;
        EXPECT_FALSE(orvella::ParseStringSource(std::string("1\tfirst\n# note\n") + c.line + "\n",
                                                table, error))
            << c.line;
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(table.entries().empty());
    }
}

} // namespace
