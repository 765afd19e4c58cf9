// The outside components on their own: the uninstaller removes an
// installation, and the port program starts the viewer beside it.
#include "platform/registry/registry.h"
#include "platform/spooler/spool_paths.h"
#include "platform/spooler/winspool.h"
#include "tests/integration/printer/setup_folder_copy.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace orvella::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The first call passes no buffer and only learns the size needed, the second fills a buffer of
// that size and sets the count. EnumPortsA and EnumMonitorsA share this signature; EnumPrintersA
// takes flags as well and is called directly.
DWORD Count(BOOL (*enumerate)(LPCSTR, DWORD, LPBYTE, DWORD, LPDWORD, LPDWORD), DWORD level) {
    DWORD needed = 0, count = 0;
    enumerate(nullptr, level, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    enumerate(nullptr, level, buffer.data(), needed, &needed, &count);
    return count;
}

TEST(CobbetTest, RemovesTheInstallationAndSchedulesItsOwnDeletion) {
    SetupFolderCopy copy;
    ASSERT_EQ(copy.RunSetup().exitCode, 0);
    const std::string installed = spool::SystemFolder() + "/Cobbet.exe";
    // The installed copy is run, so the program has to deal with its own file while that is in
    // use.
    ChildProcess cobbet(installed, {});
    ASSERT_EQ(cobbet.Wait(), 0) << ReadFile(cobbet.stderrPath());

    DWORD needed = 0, count = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(Count(EnumPortsA, 2), 0u);
    EXPECT_EQ(Count(EnumMonitorsA, 1), 0u);
    EXPECT_FALSE(fs::exists(spool::SystemFolder() + "/gannox.dll"));
    EXPECT_FALSE(fs::exists(spool::SystemFolder() + "/Tollvane.hlp"));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ,
                            &key),
              0);
    std::string list(4096, '\0');
    // Goes in as the room in the buffer and comes back as the bytes stored, so only that much of
    // the list is compared.
    DWORD size = static_cast<DWORD>(list.size());
    ASSERT_EQ(RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(list.data()), &size),
              0);
    RegCloseKey(key);
    // The value holds pairs of source and target, each ended by a NUL. An empty target means
    // delete at the next start, and the third NUL ends the whole list.
    EXPECT_EQ(list.substr(0, size), installed + '\0' + '\0' + '\0');

    // Nothing left to remove is no failure.
    ChildProcess again(copy.folder() + "Cobbet.exe", {});
    EXPECT_EQ(again.Wait(), 0) << ReadFile(again.stderrPath());
}

TEST(SkelmerTest, StartsTheViewerBesideItWithoutArgumentsAndEnds) {
    TempRoot root;
    const std::string folder = root / "program";
    fs::create_directories(folder);
    // Skelmer looks for the viewer in its own folder, so it is copied to where the test can put
    // one.
    fs::copy(std::string(ORVELLA_PROGRAM_DIR) + "/Skelmer.exe", folder + "/Skelmer.exe");
    // A stand-in viewer that records how it was started.
    const std::string marker = root / "viewer-started";
    // The script writes its argument count and working directory, so "0" and the folder prove that
    // "Img" was not passed on.
    WriteFile(folder + "/Orvella", "#!/bin/sh\necho \"$# $(pwd)\" > '" + marker + "'\n");
    fs::permissions(folder + "/Orvella", fs::perms::owner_all);
    for (int run = 0; run < 2; ++run) { // a copy already started is no reason to skip
        // Otherwise the second run could pass on the marker of the first.
        fs::remove(marker);
        ChildProcess skelmer(folder + "/Skelmer.exe", {"Img"});
        EXPECT_EQ(skelmer.Wait(), 0);
        // Skelmer may end before the script has written. The shell creates the file empty first,
        // so the wait is for content, not for existence.
        ASSERT_TRUE(WaitUntil([&] { return !ReadFile(marker).empty(); }, 10s));
        EXPECT_EQ(ReadFile(marker), "0 " + folder + "\n");
    }
    fs::remove(folder + "/Orvella");
    ChildProcess missing(folder + "/Skelmer.exe", {"Img"});
    // With no viewer to start, the exit code is 1 instead of 0.
    EXPECT_EQ(missing.Wait(), 1);
}

} // namespace
} // namespace orvella::test
