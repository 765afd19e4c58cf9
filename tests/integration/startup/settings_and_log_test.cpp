// Where the viewer puts its settings, work folder and log, seen from outside.
#include "tests/support/viewer_install.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using orvella::test::ReadFile;
using orvella::test::ViewerInstall;
using orvella::test::WriteFile;

namespace {

// Only "no", in upper or lower case, turns the log off; an empty value or "1" turns it on. A
// missing config.ini counts as "No" and is created with that value, while an existing value keeps
// its own spelling, which the case-sensitive find checks.
TEST(SettingsAndLog, LogSwitchIsReadAndWrittenBack) {
    struct Case {
        const char* value; // nullptr: no config.ini at all
        bool logs;
        const char* writtenBack;
    } cases[] = {{nullptr, false, "outlog=No"}, {"no", false, "outlog=no"},
                 {"NO", false, "outlog=NO"},    {"Yes", true, "outlog=Yes"},
                 {"1", true, "outlog=1"},       {"", true, "outlog="}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(no config.ini)");
        ViewerInstall viewer;
        if (c.value)
            viewer.SetLogSwitch(c.value);
        auto run = viewer.Start();
        // Without a document on its command line the viewer ends by itself, so Wait also marks the
        // point where its files can be examined.
        ASSERT_EQ(run->Wait(), 0);
        std::string config = ReadFile(viewer.programFolder() + "/config.ini");
        EXPECT_NE(config.find("[debug]"), std::string::npos) << config;
        EXPECT_NE(config.find(c.writtenBack), std::string::npos) << config;
        EXPECT_EQ(fs::exists(viewer.logPath()), c.logs);
        if (c.logs) {
            EXPECT_NE(viewer.ReadLog().find("pellix_app.cpp:"), std::string::npos);
        }
    }
}

TEST(SettingsAndLog, WritableProgramFolderKeepsSettingsAndWorkBesideIt) {
    ViewerInstall viewer;
    auto run = viewer.Start();
    ASSERT_EQ(run->Wait(), 0);
    EXPECT_TRUE(fs::is_regular_file(viewer.programFolder() + "/option.ini"));
    EXPECT_TRUE(fs::is_directory(viewer.programFolder() + "/work"));
    EXPECT_FALSE(fs::exists(viewer.root() / "Documents/Orvella_work"));
}

// Two folder names of 150 characters push the settings path past 300, beyond the 260 of Windows'
// MAX_PATH, while each name stays within the file system's own limit. A path cut short on the way
// would leave a file in one of the parent folders, which the loop at the end looks for.
TEST(SettingsAndLog, DeepProgramFolderKeepsTheWholeSettingsPath) {
    ViewerInstall viewer;
    // The program's own path is the deep one; the short one links to it.
    const fs::path deep =
        fs::path(viewer.root().path()) / std::string(150, 'd') / std::string(150, 'e') / "program";
    fs::create_directories(deep.parent_path());
    // The move frees the short name, which the link then takes, so the viewer can still be started
    // through its usual path.
    fs::rename(viewer.programFolder(), deep);
    fs::create_directory_symlink(deep, viewer.programFolder());
    auto run = viewer.Start();
    ASSERT_EQ(run->Wait(), 0);
    EXPECT_NE(ReadFile(deep / "option.ini").find("IsAutoSave=0"), std::string::npos);
    // Nothing written beside the folders on the way down.
    for (const fs::path& folder : {deep.parent_path(), deep.parent_path().parent_path()})
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_TRUE(entry.is_directory()) << entry.path();
}

TEST(SettingsAndLog, AutoSaveKeepsALongOutputPathWhole) {
    ViewerInstall viewer;
    // The file name alone has 304 characters, more than Linux allows for one name. That does no
    // harm here, as the start has no document and the path is only carried as text.
    const std::string output = viewer.root() / (std::string(300, 'o') + ".tif");
    WriteFile(viewer.programFolder() + "/option.ini",
              "[AutoSave]\nIsAutoSave=1\nOutputFile=" + output + "\n");
    auto run = viewer.Start();
    ASSERT_EQ(run->Wait(), 0);
    // Read and written back as it stands.
    EXPECT_NE(ReadFile(viewer.programFolder() + "/option.ini").find("OutputFile=" + output + "\n"),
              std::string::npos);
}

TEST(SettingsAndLog, ReadOnlyProgramFolderMovesSettingsToPersonalFolder) {
    for (bool fallbackExists : {false, true}) {
        SCOPED_TRACE(fallbackExists ? "fallback file exists" : "no fallback file");
        ViewerInstall viewer;
        // A setting to recognise later: it turns up in the personal folder only if this file was
        // carried over.
        WriteFile(viewer.programFolder() + "/option.ini", "[Marrowin]\nbCheckBlankEMF=0\n");
        const std::string fallbackFolder = viewer.root() / "Documents/Orvella_work";
        const std::string fallback = fallbackFolder + "/option.ini";
        const std::string kept = "[AutoSave]\nIsAutoSave=0\n; mine\n";
        if (fallbackExists) {
            fs::create_directories(fallbackFolder);
            WriteFile(fallback, kept);
        }
        // The switch has to be set before the folder becomes read-only, because config.ini lies in
        // that folder.
        viewer.SetLogSwitch("Yes");
        viewer.MakeProgramFolderReadOnly();
        auto run = viewer.Start();
        ASSERT_EQ(run->Wait(), 0);
        std::string settings = ReadFile(fallback);
        if (fallbackExists) {
            // Start-up writes IsAutoSave back; nothing else of the file changes.
            EXPECT_EQ(settings, kept);
        } else {
            EXPECT_NE(settings.find("bCheckBlankEMF=0"), std::string::npos) << settings;
        }
        // The exit clean-up empties the work folder, which is now the
        // settings file's own folder: the settings survive it.
        EXPECT_TRUE(fs::exists(fallback));
        EXPECT_FALSE(fs::exists(viewer.programFolder() + "/work"));
    }
}

} // namespace
