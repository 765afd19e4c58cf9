/*
 * Tests writing and deleting keys and sections in profile files, mainly by comparing the whole
 * text of the file before and after. That catches changes to comments, blank lines and
 * neighbouring sections which reading back one value would not show. Further tests cover refused
 * calls, the replacement of the file on disk and the user's win.ini. Where a test makes several
 * writes to one file, each starts from the result of the one before, so their order matters.
 */
#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/profile/profile.h"
#include "tests/unit/profile/profile_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using orvella::test::ProfileFile;

// One edit with the file's text on either side of it. A nullopt in after means that no file may
// exist afterwards, unlike an empty string, which is a file without text.
struct WriteCase {
    const char* what;
    std::optional<std::string> before; // nullopt: no file
    const char* section;
    const char* key;   // nullptr deletes the section
    const char* value; // nullptr deletes the key
    std::optional<std::string> after;
};

// The expected texts fix these rules: names match without regard to case, a new line takes the
// file's line ending, and an open last line is closed before anything is added. A key goes into
// the first section of that name, while deleting a section removes its later namesakes too, so [S]
// and [s] both go.
TEST(ProfileWrite, ChangesOnlyTheLineItMustAndKeepsTheRest) {
    const std::vector<WriteCase> cases = {
        {"creates the file", std::nullopt, "S", "k", "v", "[S]\nk=v\n"},
        {"replaces in place", "; note\n[A]\nx=1\n\n[S]\nk=old\nz=2\n", "S", "k", "new",
         "; note\n[A]\nx=1\n\n[S]\nk=new\nz=2\n"},
        {"keeps the key's spelling and spacing", "[S]\r\n  Key = old ; x\r\n", "s", "KEY", "2",
         "[S]\r\n  Key = 2\r\n"},
        {"adds a key after the section's last line", "[S]\na=1\n;c\n\n[T]\nb=2\n", "S", "k", "v",
         "[S]\na=1\n;c\nk=v\n\n[T]\nb=2\n"},
        {"adds a key to an empty section", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
        {"adds a key in CRLF style", "[S]\r\na=1\r\n", "S", "k", "v", "[S]\r\na=1\r\nk=v\r\n"},
        {"adds a key after an open last line", "[S]\na=1", "S", "k", "v", "[S]\na=1\nk=v\n"},
        {"writes into the first of two sections", "[S]\na=1\n[S]\nb=2\n", "S", "k", "v",
         "[S]\na=1\nk=v\n[S]\nb=2\n"},
        {"appends a section after a blank line", "[A]\na=1\n", "S", "k", "v",
         "[A]\na=1\n\n[S]\nk=v\n"},
        {"appends a section to an open last line", "[A]\na=1", "S", "k", "v",
         "[A]\na=1\n\n[S]\nk=v\n"},
        {"appends a section in CRLF style", "[A]\r\na=1\r\n", "S", "k", "v",
         "[A]\r\na=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"no second blank line", "[A]\na=1\n\n", "S", "k", "v", "[A]\na=1\n\n[S]\nk=v\n"},
        {"empty file gets no blank line", "", "S", "k", "v", "[S]\nk=v\n"},
        {"keeps a UTF-8 mark and writes into the section after it", "\xEF\xBB\xBF[S]\nk=1\n", "S",
         "k", "2", "\xEF\xBB\xBF[S]\nk=2\n"},
        {"value stored as given", "", "S", "k", " \"q\" ", "[S]\nk= \"q\" \n"},
        {"empty value", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"},
        {"deletes a key", "[S]\na=1\nk=2\nb=3\n[T]\nk=4\n", "S", "K", nullptr,
         "[S]\na=1\nb=3\n[T]\nk=4\n"},
        {"deletes a section", "[A]\na=1\n\n[S]\nk=1\n\n[B]\nb=1\n[s]\nx=1\n", "S", nullptr, nullptr,
         "[A]\na=1\n\n[B]\nb=1\n"},
        {"deleting a missing key changes nothing", "[S]\na=1", "S", "k", nullptr, "[S]\na=1"},
        {"deleting creates no file", std::nullopt, "S", "k", nullptr, std::nullopt},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileFile file;
        file.Put(c.before);
        EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, file.path.c_str()));
        EXPECT_EQ(file.Text(), c.after);
        // The default "missing" tells an absent key from an empty value, which reads back as "".
        // The exact text was compared above, so finding the key is enough.
        if (c.key && c.value) {
            char out[64];
            GetPrivateProfileStringA(c.section, c.key, "missing", out, sizeof out,
                                     file.path.c_str());
            EXPECT_NE(std::string(out), "missing");
        }
    }
}

TEST(ProfileWrite, FailuresNameTheCauseAndLeaveTheFileAlone) {
    ProfileFile file;
    std::string inMissingFolder = file.root / "no/such/t.ini";
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", inMissingFolder.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(file.root / "no"));

    file.Put("[S]\nk=v\n");
    // A line break in a name or value would start a new line in the file: "v\nx=1" would come out
    // as k=v followed by a second key x=1. A null section or a blank key gives no place to write
    // to.
    const std::vector<std::vector<const char*>> refused = {
        {"S\n[T]", "k", "v"}, {"S", "k\r", "v"}, {"S", "k", "v\nx=1"},
        {nullptr, "k", "v"},  {"S", " ", "v"},
    };
    for (const auto& args : refused) {
        // Clearing the error first keeps the code left by an earlier refusal from passing as this
        // call's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(WritePrivateProfileStringA(args[0], args[1], args[2], file.path.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(file.Text(), "[S]\nk=v\n");

    // A folder at the target path exists but cannot be replaced by a file, so the error differs
    // from that of a missing path.
    std::filesystem::create_directory(file.root / "dir.ini");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", (file.root / "dir.ini").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(ProfileWrite, ReplacesTheFileWholeKeepingModeAndLinks) {
    ProfileFile file;
    file.Put("[S]\nk=1\n");
    ASSERT_EQ(chmod(file.path.c_str(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(stat(file.path.c_str(), &before), 0);

    // Writing back the value already there leaves the file as it was and
    // needs no lock, so it also succeeds in a folder that cannot be written.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "1", file.path.c_str()));
    struct stat after {};
    ASSERT_EQ(stat(file.path.c_str(), &after), 0);
    // The same inode number shows that no new file was put in place of the old one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(std::filesystem::exists(file.path + ".lock"));

    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "2", file.path.c_str()));
    ASSERT_EQ(stat(file.path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(file.Text(), "[S]\nk=2\n");
    // Only the file and the writers' lock file remain in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.root.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. An extra name here would be a temporary file
    // left behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"t.ini", "t.ini.lock"}));

    std::string link = file.root / "link.ini";
    ASSERT_EQ(symlink(file.path.c_str(), link.c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "3", link.c_str()));
    // The link must survive and its target change. Replacing the path as given would turn link.ini
    // into a regular file and leave t.ini at k=2.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(file.Text(), "[S]\nk=3\n");
}

TEST(ProfileWrite, WinIniLivesInTheUserConfigFolder) {
    ProfileFile file;
    EXPECT_EQ(orvella::WinIniPath(), orvella::UserConfigDir() + "/win.ini");
    EXPECT_TRUE(WriteProfileStringA("Pellix", "SaveAsImagePath", "/home/u/Pictures/"));
    EXPECT_TRUE(WriteProfileStringA("Pellix", "Count", "12"));
    EXPECT_EQ(orvella::test::ReadFile(orvella::WinIniPath()),
              "[Pellix]\nSaveAsImagePath=/home/u/Pictures/\nCount=12\n");
    char out[250];
    EXPECT_EQ(GetProfileStringA("pellix", "saveasimagepath", "c:\\", out, sizeof out), 17u);
    EXPECT_STREQ(out, "/home/u/Pictures/");
    EXPECT_EQ(GetProfileIntA("Pellix", "Count", 0), 12u);
    // A null file name selects win.ini, so this reads the same 12 as the call above.
    EXPECT_EQ(GetPrivateProfileIntA("Pellix", "Count", 0, nullptr), 12u);
}

} // namespace
