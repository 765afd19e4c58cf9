/*
 * Round-trips the 256 byte values through plain hex and percent escaping with upper and lower case
 * digits, then feeds both decoders malformed text.
 */
#include "platform/kernel/hex.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Selects the bytes to escape, here those below 0x20.
bool Control(std::uint8_t b) {
    return b < 0x20;
}

TEST(Hex, EveryByteSurvivesBothFormsInEitherCase) {
    std::string all;
    // The counter is an int because an 8-bit one would wrap before reaching 256.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (orvella::HexLetters letters : {orvella::HexLetters::Upper, orvella::HexLetters::Lower}) {
        std::string hex;
        orvella::AppendHex(hex, all.data(), all.size(), letters);
        // Two digits per byte put 0xFA at offset 500, and four digits cover FA and FB, which
        // contain letters and so show the case.
        EXPECT_EQ(hex.substr(0xFA * 2, 4), letters == orvella::HexLetters::Upper ? "FAFB" : "fafb");
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(orvella::DecodeHex(hex, bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), all);

        std::string escaped;
        orvella::AppendPercentEscaped(escaped, all, Control, letters);
        // The NUL is built by count because a literal would end at it.
        EXPECT_EQ(escaped.find_first_of(std::string(1, '\0') + "\n\t"), std::string::npos);
        std::string back;
        ASSERT_TRUE(orvella::PercentUnescape(escaped, back));
        EXPECT_EQ(back, all);
    }
    std::string escaped;
    // The percent sign is escaped although Control does not select it, otherwise decoding would be
    // ambiguous.
    orvella::AppendPercentEscaped(escaped, "a%b\n", Control);
    EXPECT_EQ(escaped, "a%25b%0A");
}

TEST(Hex, MalformedTextIsRefused) {
    std::vector<std::uint8_t> bytes{1, 2};
    for (const char* text : {"0", "0g", "abc", " 1"}) {
        EXPECT_FALSE(orvella::DecodeHex(text, bytes)) << text;
        EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2})) << text;
    }
    std::string out;
    for (const char* text : {"%", "%4", "a%4", "%4g", "%%41"})
        EXPECT_FALSE(orvella::PercentUnescape(text, out)) << text;
    EXPECT_TRUE(orvella::PercentUnescape("%4a%4B", out));
    EXPECT_EQ(out, "JK");
}

} // namespace
