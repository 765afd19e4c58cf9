/*
 * Checks the command line splitter against a table of fixed results, then uses it to check the
 * quoting side. Awkward arguments are joined or quoted, split again and must come back unchanged.
 * A round trip alone shows only that both sides agree, so it depends on the table for its meaning.
 */
#include "platform/process/command_line.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Backslashes are halved only in front of a quote. Quotes group characters without ending a word,
// so a"b c"d is one argument.
TEST(CommandLine, SplitsByTheWindowsRules) {
    struct Case {
        const char* line;
        Args args;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"  a  b  ", {"a", "b"}},
        {R"("a b" c)", {"a b", "c"}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"("" "")", {"", ""}},
        {R"(a\b c\\d)", {R"(a\b)", R"(c\\d)"}}, // no quote follows: literal
        {R"(a\"b)", {R"(a"b)"}},                // 1 backslash: literal quote
        {R"(a\\"b c")", {R"(a\b c)"}},          // 2: one backslash, quote opens
        {R"(a\\\"b)", {R"(a\"b)"}},             // 3: one backslash, literal quote
        {R"("a""b c")", {R"(a"b c)"}},          // "" inside quotes, quoting goes on
        {R"("unterminated x)", {"unterminated x"}},
        {R"(end\\)", {R"(end\\)"}},
        {R"("/opt/my tools/conv" -density 200x200 "in.bmp" "out.png")",
         {"/opt/my tools/conv", "-density", "200x200", "in.bmp", "out.png"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orvella::SplitCommandLine(c.line), c.args) << c.line;
}

TEST(CommandLine, QuotingRoundTripsEveryArgument) {
    Args args = {"plain",        "",
                 "with space",   "tab\there",
                 R"(quo"te)",    R"(back\slash)",
                 R"(trailing\)", R"(trail space\ )",
                 R"(\\")",       R"(""")",
                 "\\\\\\"};
    // The joined line also tests the separators; the loop below then takes each argument alone, so
    // that a failure names it.
    EXPECT_EQ(orvella::SplitCommandLine(orvella::JoinCommandLine(args)), args);
    for (const std::string& arg : args)
        EXPECT_EQ(orvella::SplitCommandLine(orvella::QuoteArgument(arg)), Args{arg}) << arg;
    // Arguments that need nothing are left as they are.
    EXPECT_EQ(orvella::QuoteArgument(R"(C:\dir\file)"), R"(C:\dir\file)");
    // A single backslash would make the closing quote literal, so it is doubled: 4 characters
    // become 7.
    EXPECT_EQ(orvella::QuoteArgument("a b\\"), R"("a b\\")");
}

} // namespace
