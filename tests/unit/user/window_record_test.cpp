// Window records are files other processes write: the reader takes only
// records whose numbers fit what they are reported as.
#include "platform/user/window_records.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using orvella::user::ReadWindowRecord;

// The record's file is named in decimal, 65537.win.
constexpr std::uint64_t kWindow = 0x10001;

TEST(WindowRecord, ReadsOnlyWellFormedRecordsWithIdsThatFit) {
    orvella::test::TempRoot root;
    const std::string dir = orvella::user::WindowsDir();
    ASSERT_FALSE(dir.empty());
    // A record is process id, thread id and endpoint, a line end, then the title, which may be
    // empty. 4294967295 is the largest 32-bit id and passes; 4294967297 is 2^32 + 1 and would be
    // cut to 1, so it is refused.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"42 43 7\nOrvella - Orvella", true},
        {"4294967295 4294967295 7\n", true},
        {"4294967297 43 7\ntitle", false}, // would read as process 1
        {"42 4294967296 7\ntitle", false},
        {"42 43 0\ntitle", false}, // no endpoint
        {"42 43 7 title", false},  // no line end
        {"42 x 7\ntitle", false},
    };
    for (const auto& c : cases) {
        orvella::test::WriteFile(dir + "/" + std::to_string(kWindow) + ".win", c.text);
        auto record = ReadWindowRecord(kWindow);
        EXPECT_EQ(record.has_value(), c.accepted) << c.text;
    }
    orvella::test::WriteFile(dir + "/" + std::to_string(kWindow) + ".win", "42 43 7\nA title");
    auto record = ReadWindowRecord(kWindow);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->processId, 42u);
    EXPECT_EQ(record->threadId, 43u);
    EXPECT_EQ(record->endpoint, 7u);
    EXPECT_EQ(record->title, "A title");
}

TEST(WindowRecord, SessionIdsGrowAndNeverComeRound) {
    orvella::test::TempRoot root;
    const std::string dir = orvella::user::WindowsDir();
    ASSERT_FALSE(dir.empty());
    const std::uint64_t first = orvella::user::AllocateSessionId(dir);
    // The first id is at least 0x10000; the next is one higher, so the sequence continues between
    // calls.
    EXPECT_GE(first, kWindow - 1);
    EXPECT_EQ(orvella::user::AllocateSessionId(dir), first + 1);
    // With the counter file at the largest 64-bit value, one more would wrap round. The result 0
    // means that no id was given, so low ids do not come back into use.
    const std::uint64_t last = ~std::uint64_t{0};
    orvella::test::WriteFile(dir + "/.ids", std::string(reinterpret_cast<const char*>(&last), 8));
    EXPECT_EQ(orvella::user::AllocateSessionId(dir), 0u);
}

} // namespace
