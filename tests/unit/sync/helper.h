// Starts orvella_sync_helper and lets it act once it has said "ready".
#pragma once

#include "tests/unit/sync/piped_child.h"

#include <gtest/gtest.h>
#include <memory>

namespace orvella::test {

inline std::unique_ptr<PipedChild> StartSyncHelper(const std::vector<std::string>& args,
                                                   bool go = true) {
    auto child = std::make_unique<PipedChild>(ORVELLA_SYNC_HELPER, args);
    EXPECT_TRUE(child->started());
    EXPECT_EQ(child->ReadLine(), "ready");
    if (go)
        child->WriteLine("go");
    return child;
}

} // namespace orvella::test
