/*
 * Checks the path reported for a module handle, from loading to release. The program answers to
 * null and to its own handle alike, and a library is named by its resolved path. Handles that are
 * freed or were never given out yield length 0 and ERROR_MOD_NOT_FOUND.
 */
#include "platform/kernel/last_error.h"
#include "platform/kernel/module_path.h"
#include "platform/resources/resources.h"
#include "tests/support/temp_root.h"
#include "tests/unit/resources/resource_fixtures.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The string is built from the returned length, so a failed call gives an empty string and the
// unset buffer is not read.
std::string FileName(HMODULE module) {
    char buffer[PATH_MAX];
    DWORD length = GetModuleFileNameA(module, buffer, sizeof buffer);
    return std::string(buffer, length);
}

TEST(ModuleFileName, NamesTheProgramAndEachLoadedLibraryUntilItIsFreed) {
    orvella::test::TempRoot root;
    EXPECT_EQ(FileName(GetModuleHandleA(nullptr)), FileName(nullptr));
    EXPECT_EQ(FileName(nullptr).substr(FileName(nullptr).rfind('/') + 1), "unit_resources");

    // Two libraries, one reached through a link: each handle gives its own
    // file, by the path the link leads to.
    ASSERT_TRUE(orvella::test::WriteFile(root / "One.dll", orvella::test::MakeImage({{1, "a"}})));
    ASSERT_TRUE(orvella::test::WriteFile(root / "Two.dll", orvella::test::MakeImage({{1, "b"}})));
    ASSERT_EQ(symlink((root / "Two.dll").c_str(), (root / "Link.dll").c_str()), 0);
    char real[PATH_MAX];
    // The temporary folder may itself lie behind a link, so the expected paths start from its
    // resolved form.
    ASSERT_NE(realpath(root.path().c_str(), real), nullptr);
    HMODULE one = LoadLibraryA((root / "One.dll").c_str());
    HMODULE two = LoadLibraryA((root / "Link.dll").c_str());
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(FileName(one), std::string(real) + "/One.dll");
    EXPECT_EQ(FileName(two), std::string(real) + "/Two.dll");

    // A short buffer cuts a library's path as it cuts the program's.
    char cut[5];
    SetLastError(ERROR_SUCCESS);
    // A cut path returns the buffer size, 5, although four characters and a terminator were
    // stored. The error code is what marks the cut.
    EXPECT_EQ(GetModuleFileNameA(one, cut, sizeof cut), sizeof cut);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(cut), std::string(real).substr(0, 4));

    EXPECT_TRUE(FreeLibrary(one));
    char buffer[PATH_MAX];
    EXPECT_EQ(GetModuleFileNameA(one, buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // Releasing one library must leave the other's handle and path intact.
    EXPECT_EQ(FileName(two), std::string(real) + "/Two.dll");
    EXPECT_TRUE(FreeLibrary(two));
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1234), buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

} // namespace
