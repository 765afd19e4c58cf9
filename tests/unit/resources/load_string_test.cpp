/*
 * Covers the way from a string id to text in the caller's buffer. LoadStringA is told which module
 * to search, while LoadResourceString searches the current module chosen with SetResourceModule.
 * The fixture registers kProgram and selects the program before a test runs, so a test may replace
 * the table or switch modules without upsetting the next one.
 */
#include "platform/kernel/last_error.h"
#include "platform/resources/resources.h"
#include "tests/support/temp_root.h"
#include "tests/unit/resources/resource_fixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using orvella::StringResource;

// The last text is split before c because c is a hex digit and would otherwise join the escape.
const StringResource kProgram[] = {
    {57344, "Orvella"},
    {1, "only in the program"},
    {2, "a\xE3\x83\x93"
        "c"}, // a, a three-byte character, c
};

// The program's table and the current module are process-wide: every test
// starts from the program table above as the current module.
class LoadString : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(orvella::RegisterProgramStrings(kProgram, std::size(kProgram)));
        orvella::SetResourceModule(nullptr);
    }
    // The table stays as the test left it, and the next SetUp registers kProgram again.
    void TearDown() override { orvella::SetResourceModule(nullptr); }
};

TEST_F(LoadString, CopiesWholeCharactersWithinTheBuffer) {
    struct Case {
        int bufferMax;
        int count;
        const char* text;
    };
    // bufferMax includes the terminator and count does not. With 4 bytes, 3 are left for text: a
    // takes one, the three-byte character no longer fits, and 1 is returned. With 5 bytes both fit
    // and the count is 4.
    const Case cases[] = {
        {1, 0, ""},
        {2, 1, "a"},
        {4, 1, "a"},
        {5, 4, "a\xE3\x83\x93"},
        {6, 5, kProgram[2].text},
        {64, 5, kProgram[2].text},
    };
    for (const Case& c : cases) {
        char buffer[80];
        // The fill makes a stray write visible. The array is larger than the greatest bufferMax,
        // 64, so reading buffer[bufferMax] stays in range.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(LoadStringA(nullptr, 2, buffer, c.bufferMax), c.count) << c.bufferMax;
        EXPECT_STREQ(buffer, c.text) << c.bufferMax;
        // Nothing past the buffer the caller named is written.
        EXPECT_EQ(buffer[c.bufferMax], '#') << c.bufferMax;
    }
}

TEST_F(LoadString, ReportsMissingStringsAndBadArguments) {
    char buffer[16] = "old";
    EXPECT_EQ(LoadStringA(nullptr, 999, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(orvella::LoadResourceString(999), "");

    // String 1 exists, so the failure comes from the arguments. A buffer of size 0 has no room
    // even for a terminator and keeps its old text, whereas a missing id empties the buffer.
    EXPECT_EQ(LoadStringA(nullptr, 1, nullptr, 16), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    std::strcpy(buffer, "old");
    EXPECT_EQ(LoadStringA(nullptr, 1, buffer, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_STREQ(buffer, "old");
}

TEST_F(LoadString, CurrentModuleChoosesTheTable) {
    orvella::test::TempRoot root;
    const std::string path = root / "yamatolang.dll";
    ASSERT_TRUE(
        orvella::test::WriteFile(path, orvella::test::MakeImage({{57344, "Orvella 日本"}})));
    HMODULE library = LoadLibraryA(path.c_str());
    ASSERT_NE(library, nullptr);

    // SetUp selected null, which reads back as the program's real handle.
    EXPECT_EQ(orvella::GetResourceModule(), GetModuleHandleA(nullptr));
    EXPECT_EQ(orvella::LoadResourceString(57344), "Orvella");

    orvella::SetResourceModule(library);
    EXPECT_EQ(orvella::GetResourceModule(), library);
    EXPECT_EQ(orvella::LoadResourceString(57344), "Orvella 日本");
    // The library replaces the program's table; it does not fall back to it.
    EXPECT_EQ(orvella::LoadResourceString(1), "");
    // A module passed explicitly is searched whatever the current module is.
    char buffer[64];
    EXPECT_GT(LoadStringA(GetModuleHandleA(nullptr), 1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "only in the program");

    // A freed current module yields no strings rather than a crash.
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_EQ(orvella::LoadResourceString(57344), "");

    // Freeing the library did not switch the current module back, so the program must be selected
    // again before its strings return.
    orvella::SetResourceModule(GetModuleHandleA(nullptr));
    EXPECT_EQ(orvella::GetResourceModule(), GetModuleHandleA(nullptr));
    EXPECT_EQ(orvella::LoadResourceString(57344), "Orvella");
}

TEST_F(LoadString, RegisteringABadTableKeepsTheEarlierOne) {
    const StringResource repeated[] = {{5, "a"}, {5, "b"}};
    const StringResource nullText[] = {{5, nullptr}};
    const StringResource emptyText[] = {{5, ""}};
    // C0 80 is an overlong form of NUL, which UTF-8 forbids.
    const StringResource notUtf8[] = {{5, "\xC0\x80"}};
    struct Case {
        const StringResource* table;
        std::size_t count;
    };
    // The last case pairs a null table with a count of 1.
    const Case cases[] = {{repeated, 2}, {nullText, 1}, {emptyText, 1}, {notUtf8, 1}, {nullptr, 1}};
    for (const Case& c : cases) {
        EXPECT_FALSE(orvella::RegisterProgramStrings(c.table, c.count));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        // A refused registration leaves the program's strings in use, unlike StringTable::Assign,
        // which empties its table when it refuses.
        EXPECT_EQ(orvella::LoadResourceString(57344), "Orvella");
    }
    const StringResource replacement[] = {{5, "new"}};
    EXPECT_TRUE(orvella::RegisterProgramStrings(replacement, 1));
    EXPECT_EQ(orvella::LoadResourceString(5), "new");
    // Registering replaces the whole table and does not merge, so ids absent from the new one are
    // gone.
    EXPECT_EQ(orvella::LoadResourceString(57344), "");
}

} // namespace
