// What a decimal integer field accepts.
#include "viewer/frame/int_field.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(IntField, AcceptsSignedDecimalsWithBlanksAndClampsTheRange) {
    // Zero is accepted without a sign, but "-0" and "+0" are refused. The last two cases fix the
    // cut at 31 characters: after 31 blanks the 5 is character 32 and is lost, leaving blanks;
    // after 30 blanks it is character 31 and counts, while the x is dropped.
    struct Case {
        std::string text;
        std::optional<int> value;
    } cases[] = {
        {"1", 1},
        {" 12 ", 12},
        {"\t12\t", 12},
        {"007", 7},
        {"0", 0},
        {"-5", -5},
        {"+5", 5},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-0", std::nullopt},
        {"+0", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        // Only the first 31 characters count.
        {std::string(40, '9'), INT_MAX},
        {"-" + std::string(40, '9'), INT_MIN},
        {std::string(31, ' ') + "5", std::nullopt},
        {std::string(30, ' ') + "5x", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIntField(c.text), c.value) << "'" << c.text << "'";
}

} // namespace
