/*
 * Checks the folder, attribute, copy, move and delete calls on real files, and the Windows code
 * that goes with each kind of refusal. Files are prepared and inspected with chmod, utime, stat
 * and the fixture helpers, so the calls are not judged only by each other. Handles from
 * CreateFileA supply the sharing conflicts, which depend on the access and share mode they were
 * opened with and end when they close. Most tests run as one sequence in which a step relies on
 * the files the steps before it left.
 */
#include "platform/kernel/file_io.h"
#include "platform/kernel/file_ops.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

namespace fixture = orvella::test;

// Takes one folder through its life: made, filled, emptied and removed, with the failing calls
// placed where the state makes them fail.
TEST(Folders, CreateAndRemoveReportWindowsCodes) {
    orvella::test::TempRoot root;
    std::string dir = root / "work";
    EXPECT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(dir.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Only the last part of a path is created, so a missing parent is an error.
    EXPECT_FALSE(CreateDirectoryA((root / "missing/work").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    fixture::WriteFile(dir + "/page.emf", "x");
    EXPECT_FALSE(RemoveDirectoryA(dir.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    // A path that exists but names a file gets a code of its own, and the file survives for the
    // DeleteFileA below.
    EXPECT_FALSE(RemoveDirectoryA((dir + "/page.emf").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_TRUE(DeleteFileA((dir + "/page.emf").c_str()));
    EXPECT_TRUE(RemoveDirectoryA(dir.c_str()));
    EXPECT_FALSE(RemoveDirectoryA(dir.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Attributes, TellFoldersReadOnlyNormalAndMissing) {
    orvella::test::TempRoot root;
    std::string file = root / "a.ini", readOnly = root / "r.ini";
    fixture::WriteFile(file, "123456789");
    fixture::WriteFile(readOnly, "");
    // Clearing the write bits is what makes the file read-only to the attribute call.
    chmod(readOnly.c_str(), 0444);
    EXPECT_EQ(GetFileAttributesA(root.path().c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(file.c_str()), FILE_ATTRIBUTE_NORMAL);
    // The values are compared whole, so NORMAL must stand alone: a read-only file reports READONLY
    // without it.
    EXPECT_EQ(GetFileAttributesA(readOnly.c_str()), FILE_ATTRIBUTE_READONLY);
    // The code depends on which part of the path fails: a missing last part is
    // ERROR_FILE_NOT_FOUND, a missing folder before it is ERROR_PATH_NOT_FOUND. A file used as a
    // folder counts as the latter.
    struct Missing {
        std::string path;
        DWORD code;
    } missing[] = {{root / "none.ini", ERROR_FILE_NOT_FOUND},
                   {root / "none/a.ini", ERROR_PATH_NOT_FOUND},
                   {file + "/below", ERROR_PATH_NOT_FOUND},
                   {"", ERROR_PATH_NOT_FOUND}};
    for (const Missing& m : missing) {
        EXPECT_EQ(GetFileAttributesA(m.path.c_str()), INVALID_FILE_ATTRIBUTES) << m.path;
        EXPECT_EQ(GetLastError(), m.code) << m.path;
    }

    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 9u);
    // 2020-01-01 00:00:00 UTC in FILETIME ticks.
    utimbuf times{1577836800, 1577836800};
    utime(file.c_str(), &times);
    ASSERT_TRUE(GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data));
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    unsigned long long ticks =
        (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
        data.ftLastWriteTime.dwLowDateTime;
    // FILETIME counts 100 ns steps from 1601, which is 11644473600 seconds before the Unix epoch:
    // (1577836800 + 11644473600) * 10000000 = 132223104000000000.
    EXPECT_EQ(ticks, 132223104000000000ull);
}

// Mode and time are set to chosen values on the source, so finding them on the copy shows they
// were carried over and not taken from the moment of copying.
TEST(CopyFile, HonoursFailIfExistsAndKeepsModeAndTime) {
    orvella::test::TempRoot root;
    std::string src = root / "option.ini", dst = root / "copy.ini";
    fixture::WriteFile(src, "[AutoSave]\nIsAutoSave=1\n");
    chmod(src.c_str(), 0640);
    utimbuf times{1577836800, 1577836800};
    utime(src.c_str(), &times);

    EXPECT_TRUE(CopyFileA(src.c_str(), dst.c_str(), TRUE));
    EXPECT_EQ(fixture::ReadFile(dst), fixture::ReadFile(src));
    struct stat st {};
    stat(dst.c_str(), &st);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_mtime, 1577836800);

    // Different content in the target makes both outcomes visible: it must survive the refused
    // copy and be gone after the permitted one.
    fixture::WriteFile(dst, "kept");
    EXPECT_FALSE(CopyFileA(src.c_str(), dst.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(fixture::ReadFile(dst), "kept");
    EXPECT_TRUE(CopyFileA(src.c_str(), dst.c_str(), FALSE));
    EXPECT_EQ(fixture::ReadFile(dst), fixture::ReadFile(src));

    EXPECT_FALSE(CopyFileA((root / "none").c_str(), dst.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CopyFileA(src.c_str(), (root / "none/x").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(CopyFile, NeverEmptiesTheSourceOrCopiesAFileBeingWritten) {
    orvella::test::TempRoot root;
    std::string src = root / "00012.SPL";
    fixture::WriteFile(src, "spool data");
    // Opening the target would empty it before the source was read if both are one file, so the
    // call must refuse before any truncation.
    EXPECT_FALSE(CopyFileA(src.c_str(), src.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(fixture::ReadFile(src), "spool data");

    orvella::UniqueHandle writer(CreateFileA(src.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    // The writer shares reading, but that does not help: a source held open for writing is
    // refused, so no half-written file is copied.
    EXPECT_FALSE(CopyFileA(src.c_str(), (root / "copy").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
}

TEST(MoveAndDelete, RefuseExistingTargetsFoldersAndHeldFiles) {
    orvella::test::TempRoot root;
    std::string a = root / "a.emf", b = root / "b.emf";
    fixture::WriteFile(a, "A");
    fixture::WriteFile(b, "B");
    // A move does not replace its target; b has to be deleted before the same move succeeds.
    EXPECT_FALSE(MoveFileA(a.c_str(), b.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(DeleteFileA(b.c_str()));
    EXPECT_TRUE(MoveFileA(a.c_str(), b.c_str()));
    EXPECT_EQ(fixture::ReadFile(b), "A");
    EXPECT_EQ(GetFileAttributesA(a.c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_FALSE(DeleteFileA(a.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Folders are refused here and need RemoveDirectoryA.
    EXPECT_FALSE(DeleteFileA(root.path().c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    {
        // The share mode lacks FILE_SHARE_DELETE, which both deleting and renaming need. The block
        // closes the handle before the next case.
        orvella::UniqueHandle held(CreateFileA(b.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_FALSE(DeleteFileA(b.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        EXPECT_FALSE(MoveFileA(b.c_str(), a.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    {
        orvella::UniqueHandle shared(CreateFileA(b.c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(shared);
        // With deletion shared, the file can be deleted while the handle is still open.
        EXPECT_TRUE(DeleteFileA(b.c_str()));
    }
}

// A rename cannot cross file systems, so the move has to copy the file and then delete the source.
TEST(MoveFile, CopiesFilesToAnotherFileSystem) {
    orvella::test::TempRoot root;
    struct stat here {
    }, there{};
    // Skips when both paths are on one device, as a plain rename would then do and the copying
    // would go untested.
    if (stat(root.path().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev || access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system";
    std::string src = root / "page.emf";
    // The target lies outside the TempRoot, so the test deletes it itself. The process id keeps
    // runs at the same time apart.
    std::string dst = "/dev/shm/orvella-move-" + std::to_string(getpid()) + ".emf";
    fixture::WriteFile(src, "page");
    EXPECT_TRUE(MoveFileA(src.c_str(), dst.c_str()));
    EXPECT_EQ(fixture::ReadFile(dst), "page");
    EXPECT_EQ(GetFileAttributesA(src.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(dst.c_str());

    std::string dir = root / "folder";
    CreateDirectoryA(dir.c_str(), nullptr);
    // Only files are carried across; a folder is refused with a code that tells the caller why.
    EXPECT_FALSE(MoveFileA(dir.c_str(), (dst + ".d").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
}

} // namespace
