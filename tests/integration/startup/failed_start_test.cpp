// A start whose document cannot be opened still runs the exit clean-up.
#include "tests/support/viewer_install.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using orvella::test::ViewerInstall;
using orvella::test::WriteFile;

namespace {

TEST(FailedStart, UnopenableDocumentEndsTheStartAfterTheCleanUp) {
    ViewerInstall viewer;
    fs::create_directories(viewer.programFolder() + "/work");
    WriteFile(viewer.programFolder() + "/work/000010000.emf", "page");
    auto run = viewer.Start({(viewer.root() / "missing.emf")});
    EXPECT_GE(run->Wait(), 0); // ended by itself
    EXPECT_FALSE(fs::exists(viewer.programFolder() + "/work/000010000.emf"));
}

} // namespace
