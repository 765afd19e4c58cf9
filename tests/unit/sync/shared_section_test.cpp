/*
 * Checks AttachSharedSection within one process and across several. The first test enlarges a
 * section and tries refused arguments; the second overlaps helper processes and expects the count
 * to climb to 3 while at least one is running, then to start again from 1 once none is.
 */
#include "platform/kernel/last_error.h"
#include "platform/sync/shared_section.h"
#include "tests/support/temp_root.h"
#include "tests/unit/sync/helper.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

using orvella::test::StartSyncHelper;

TEST(SharedSection, StartsZeroedAndGrowsWithZeros) {
    orvella::test::TempRoot root;
    auto* small = static_cast<std::uint32_t*>(orvella::AttachSharedSection("grows", 8));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small[0], 0u);
    EXPECT_EQ(small[1], 0u);
    small[0] = 5;
    auto* large = static_cast<std::uint32_t*>(orvella::AttachSharedSection("grows", 16));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large[0], 5u);
    // Index 3 is bytes 12 to 15, beyond the 8 first asked for, so it must be new zeroed space.
    EXPECT_EQ(large[3], 0u);

    EXPECT_EQ(orvella::AttachSharedSection(nullptr, 4), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(orvella::AttachSharedSection("empty", 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Each helper adds 1 to the counter in section "Shared" and prints it.
TEST(SharedSection, KeptWhileAnyCopyRunsAndResetWhenNoneDoes) {
    orvella::test::TempRoot root;
    auto start = [] { return StartSyncHelper({"section", "Shared"}); };
    auto a = start();
    EXPECT_EQ(a->ReadLine(), "1");
    auto b = start();
    EXPECT_EQ(b->ReadLine(), "2");
    // b is still running, so c is expected to continue at 3.
    a->Kill();
    auto c = start();
    EXPECT_EQ(c->ReadLine(), "3");
    b->CloseInput();
    EXPECT_EQ(b->Wait(), 0);
    c->Kill(); // the last copy dies without a chance to clean up
    auto d = start();
    EXPECT_EQ(d->ReadLine(), "1");
    d->CloseInput();
    EXPECT_EQ(d->Wait(), 0);
    auto e = start();
    EXPECT_EQ(e->ReadLine(), "1");
}

} // namespace
