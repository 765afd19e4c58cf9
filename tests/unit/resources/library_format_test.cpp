/*
 * Pins down the byte layout of a resource library from both sides: the encoder must produce kImage
 * exactly, and the parser must read the same bytes back. The refusal tests start from kImage, cut
 * it short or overwrite chosen bytes, and expect the parse to fail. Their offsets are positions in
 * kImage, so a change to the layout means changing the image, the offsets and the expected
 * failures together.
 */
#include "platform/resources/library_format.h"
#include "tests/unit/resources/resource_fixtures.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using orvella::ParseResourceLibrary;
using orvella::StringTable;

bool Parse(const std::string& image, StringTable& table) {
    return ParseResourceLibrary(reinterpret_cast<const std::uint8_t*>(image.data()), image.size(),
                                table);
}

// Stores the least significant byte first whatever the host's byte order, so 0x01020304 becomes 04
// 03 02 01. The image must already reach offset + 4, because indexing does not grow a string.
void PutU32(std::string& image, std::size_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        image[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Strings 7 "ab" and 9 "c": header, entries at 16 and 24, texts at 32.
const std::string kImage = std::string("ORVR\1\0\0\0\2\0\0\0\3\0\0\0"
                                       "\7\0\0\0\2\0\0\0"
                                       "\x09\0\0\0\1\0\0\0"
                                       "abc",
                                       35);

TEST(LibraryFormat, EncodesTheDocumentedLayout) {
    // Id 9 is passed first, yet the image lists 7 first: entries are written in ascending id
    // order, which the parser insists on.
    EXPECT_EQ(orvella::test::MakeImage({{9, "c"}, {7, "ab"}}), kImage);
    StringTable table;
    ASSERT_TRUE(Parse(kImage, table));
    ASSERT_EQ(table.entries().size(), 2u);
    EXPECT_EQ(*table.Find(7), "ab");
    EXPECT_EQ(*table.Find(9), "c");
    EXPECT_EQ(table.Find(8), nullptr);
}

TEST(LibraryFormat, RoundTripsTextsAndIds) {
    // The ids include both ends of the 32-bit range, and the texts mix characters of one, three
    // and four UTF-8 bytes.
    StringTable table = orvella::test::MakeTable(
        {{57344, "Orvella ビューア"}, {0, "zero"}, {0xFFFFFFFF, "a\nb\tc 𝄞"}, {1051, "整数"}});
    StringTable back;
    ASSERT_TRUE(Parse(orvella::EncodeResourceLibrary(table), back));
    ASSERT_EQ(back.entries().size(), table.entries().size());
    for (const auto& e : table.entries())
        EXPECT_EQ(*back.Find(e.id), e.text) << e.id;

    // A table without entries still encodes to an image that parses, so an empty result from the
    // encoder can stand for refusal.
    StringTable empty;
    EXPECT_TRUE(Parse(orvella::EncodeResourceLibrary(StringTable()), empty));
    EXPECT_TRUE(empty.entries().empty());
}

TEST(LibraryFormat, RefusesEveryTruncation) {
    StringTable table;
    // Sizes run from 0 to 34, one short of the full 35, so the cut falls in turn inside the
    // header, the entries and the texts.
    for (std::size_t size = 0; size < kImage.size(); ++size)
        EXPECT_FALSE(Parse(kImage.substr(0, size), table)) << size;
    EXPECT_FALSE(ParseResourceLibrary(nullptr, 0, table));
}

TEST(LibraryFormat, RefusesFieldsThatDisagreeWithTheBytes) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
    };
    // Version is at 4, count at 8 and total text size at 12. The lengths are at 20 and 28, the
    // second id at 24, and the text bytes at 32 to 34.
    const Case cases[] = {
        {"magic", [](std::string& b) { b[0] = 'X'; }},
        {"version 2", [](std::string& b) { PutU32(b, 4, 2); }},
        {"version 0", [](std::string& b) { PutU32(b, 4, 0); }},
        {"count too large", [](std::string& b) { PutU32(b, 8, 3); }},
        {"count huge", [](std::string& b) { PutU32(b, 8, 0xFFFFFFFF); }},
        {"text size too large", [](std::string& b) { PutU32(b, 12, 4); }},
        {"text size huge", [](std::string& b) { PutU32(b, 12, 0xFFFFFFFF); }},
        {"lengths short of text size", [](std::string& b) { PutU32(b, 20, 1); }},
        {"length past the texts", [](std::string& b) { PutU32(b, 20, 4); }},
        {"length huge", [](std::string& b) { PutU32(b, 20, 0xFFFFFFFF); }},
        {"ids descending", [](std::string& b) { PutU32(b, 24, 5); }},
        {"id repeated", [](std::string& b) { PutU32(b, 24, 7); }},
        {"empty text",
         [](std::string& b) {
             // Lengths 0 and 3 still add up to the text size of 3, so the empty first text is the
             // one thing left to refuse.
             PutU32(b, 20, 0);
             PutU32(b, 28, 3);
         }},
        {"not UTF-8", [](std::string& b) { b[32] = '\xFF'; }},
        {"cut character", [](std::string& b) { b[34] = '\xE3'; }},
        {"NUL in text", [](std::string& b) { b[33] = '\0'; }},
        {"trailing byte", [](std::string& b) { b += 'x'; }},
    };
    for (const Case& c : cases) {
        std::string image = kImage;
        c.change(image);
        // The table starts with an entry to show that a failed parse empties it instead of leaving
        // old strings behind.
        StringTable table = orvella::test::MakeTable({{1, "left over"}});
        EXPECT_FALSE(Parse(image, table)) << c.what;
        EXPECT_TRUE(table.entries().empty()) << c.what;
    }
}

TEST(LibraryFormat, EncodingRefusesTablesTooLargeToLoad) {
    // The text alone fills the limit, so the 16-byte header and 8-byte entry push the image over
    // it.
    StringTable table =
        orvella::test::MakeTable({{1, std::string(orvella::kMaxResourceLibraryBytes, 'x')}});
    EXPECT_TRUE(orvella::EncodeResourceLibrary(table).empty());
}

} // namespace
