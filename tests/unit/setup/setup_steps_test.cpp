// setup's own steps: the version-folder table, the edit of the pending
// renames, the device mode it hands the spooler, and starting the spooler.
#include "platform/spooler/driver_devmode.h"
#include "setup/install_printer.h"
#include "setup/pending_renames.h"
#include "setup/spooler_service.h"
#include "setup/version_folder.h"
#include "tests/support/temp_root.h"

#include <cstring>
#include <gtest/gtest.h>

namespace orvella::setup {
namespace {

TEST(SetupStepsTest, VersionFolderTable) {
    struct Case {
        DWORD major, minor;
        const char* folder;
        DWORD driverVersion;
        bool known;
    };
    const Case cases[] = {{4, 0, "winnt", 2, true},  {5, 0, "win2k", 3, true},
                          {5, 1, "winxp", 3, true},  {5, 2, "winxp", 3, true},
                          {6, 0, "win2k", 0, false}, {5, 3, "win2k", 0, false},
                          {3, 51, "win2k", 0, false}};
    for (const Case& c : cases) {
        VersionFolder v = ChooseVersionFolder(c.major | (c.minor << 8) | (2600u << 16));
        EXPECT_STREQ(v.folder, c.folder) << c.major << "." << c.minor;
        EXPECT_EQ(v.driverVersion, c.driverVersion) << c.major << "." << c.minor;
        EXPECT_EQ(v.known, c.known) << c.major << "." << c.minor;
    }
}

std::vector<BYTE> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(SetupStepsTest, PendingRenamesLoseOnlyThePairsOfThatSource) {
    const std::string P = "/sys/Cobbet.exe";
    const std::string z(1, '\0');
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        {P + z + z + z, z},                                      // only that pair
        {P + z + z + "/a" + z + "/b" + z + P + z + "/t" + z + z, // twice, kept order
         "/a" + z + "/b" + z + z},
        {"/a" + z + z + P + "x" + z + z + z, "/a" + z + z + P + "x" + z + z + z}, // prefix only
        {"/a" + z + "/b" + z + P + z, "/a" + z + "/b" + z + P + z}, // cut inside a pair
        {P, P},                                                     // no terminator
        {"", ""},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> data = Bytes(c.before);
        RemovePendingRenames(data, P);
        EXPECT_EQ(data, Bytes(c.after)) << c.before.size();
    }
}

TEST(SetupStepsTest, DeviceModeHasTheFieldsSetupGives) {
    std::vector<BYTE> bytes = SetupDevMode(std::string(40, 'N'));
    ASSERT_EQ(bytes.size(), 156u + 708u);
    DEVMODEA dm;
    std::memcpy(&dm, bytes.data(), sizeof dm);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dm.dmDeviceName)), std::string(31, 'N'));
    EXPECT_EQ(dm.dmFields, 0x0201FF53u);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm.dmPaperLength, 2970);
    EXPECT_EQ(dm.dmPaperWidth, 2100);
    EXPECT_EQ(dm.dmDriverExtra, 708);
    // Its zero driver part means the driver's defaults.
    spool::DriverLayout layout = spool::ReadDriverLayout(bytes);
    EXPECT_FALSE(layout.reverse);
    EXPECT_EQ(layout.pagesPerSheetCode, 0);
}

// Started once on a fresh system, with its one line of output; a spooler
// already running is left alone without a word.
TEST(SetupStepsTest, SpoolerIsStartedOnlyWhenItIsNotRunning) {
    test::TempRoot root;
    for (const char* printed : {"StartService SUCCESS.\n", ""}) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(EnsureSpoolerRunning(), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), printed);
    }
}

} // namespace
} // namespace orvella::setup
