/*
 * Checks how paths are taken apart, put together and reported for the running program, with the
 * weight on buffer limits. Each group first fixes the ordinary results and then the behaviour when
 * an output is null, too small or exactly large enough.
 */
#include "platform/kernel/last_error.h"
#include "platform/kernel/module_path.h"
#include "platform/kernel/path_split.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SplitPath, PartsFollowTheLastSlashAndTheLastDot) {
    struct Case {
        const char* path;
        const char* dir;
        const char* fname;
        const char* ext;
    } cases[] = {
        {"/opt/orvella/bin/Orvella", "/opt/orvella/bin/", "Orvella", ""},
        {"/spool/00012.SPL", "/spool/", "00012", ".SPL"},
        {"archive.tar.gz", "", "archive.tar", ".gz"},
        {"/a.b/c", "/a.b/", "c", ""},
        {"/home/u/.bashrc", "/home/u/", "", ".bashrc"},
        {"/work/", "/work/", "", ""},
        {"name.", "", "name", "."},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // The drive starts as "x", so the check for an empty string proves that the call wrote to
        // it.
        char drive[_MAX_DRIVE] = "x", dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, "") << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

TEST(SplitPath, NullOutputsAndLongFoldersAreSafe) {
    char dir[_MAX_DIR];
    _splitpath("/x/y.z", nullptr, dir, nullptr, nullptr);
    EXPECT_STREQ(dir, "/x/");
    // A folder longer than Windows allows is kept whole; a name past its
    // buffer is cut, never overrun.
    std::string deep = "/" + std::string(600, 'd') + "/";
    // The folder above is 602 characters and must come back whole, while these 400 are more than
    // the name buffer takes.
    std::string longName(400, 'n');
    char fname[_MAX_FNAME];
    _splitpath((deep + longName + ".emf").c_str(), nullptr, dir, fname, nullptr);
    EXPECT_EQ(std::string(dir), deep);
    // One place of the buffer goes to the terminating NUL.
    EXPECT_EQ(std::string(fname), longName.substr(0, _MAX_FNAME - 1));
}

TEST(MakePath, JoinsWithSeparatorsAndRefusesSmallBuffers) {
    char path[64];
    // A slash and a dot are added where the parts lack them. The next call passes both already and
    // must not double them.
    EXPECT_EQ(_makepath_s(path, sizeof path, "", "/opt/bin", "WebMnual", "htm"), 0);
    EXPECT_STREQ(path, "/opt/bin/WebMnual.htm");
    EXPECT_EQ(_makepath_s(path, sizeof path, nullptr, "/opt/bin/", "WebMnual", ".htm"), 0);
    EXPECT_STREQ(path, "/opt/bin/WebMnual.htm");
    EXPECT_EQ(_makepath_s(path, sizeof path, nullptr, nullptr, "x", nullptr), 0);
    EXPECT_STREQ(path, "x");
    char small[8];
    // "/opt/name.ext" needs 13 characters and a NUL, so 8 bytes are too few. The buffer must then
    // hold an empty string, not a partial path.
    EXPECT_EQ(_makepath_s(small, sizeof small, nullptr, "/opt", "name", ".ext"), ERANGE);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(_makepath_s(nullptr, 10, nullptr, "/", "a", "b"), EINVAL);
}

TEST(ModuleFileName, IsTheRunningProgramAndTruncatesAsWindows) {
    char path[4096];
    // The length returned on success leaves out the NUL and is the base for the size limits below.
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(length, 0u);
    std::string full(path, length);
    EXPECT_EQ(full.front(), '/');
    // This ties the test to the name of its own executable, so renaming the target means changing
    // it here.
    EXPECT_EQ(full.substr(full.rfind('/') + 1), "unit_kernel");

    // Exactly room for the NUL: fits.
    std::string exact(length + 1, '?');
    EXPECT_EQ(GetModuleFileNameA(nullptr, exact.data(), length + 1), length);
    EXPECT_EQ(exact.c_str(), full);
    // One short: cut to size - 1, terminated, size returned.
    std::string cut(length, '?');
    // Clearing the error matters because a truncated result returns a nonzero length, and the
    // error code alone tells it from a full one.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetModuleFileNameA(nullptr, cut.data(), length), length);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(cut.c_str()), full.substr(0, length - 1));
    EXPECT_EQ(GetModuleFileNameA(nullptr, nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    // The program's own handle names the same file; no other module is known.
    char own[4096];
    EXPECT_EQ(GetModuleFileNameA(orvella::ProgramModuleHandle(), own, sizeof own), length);
    EXPECT_EQ(std::string(own), full);
    // A handle value that is not the program's must fail with zero.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1234), path, sizeof path), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

} // namespace
