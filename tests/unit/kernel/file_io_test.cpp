/*
 * Drives the Win32-style file calls against real files and pipes, checking both what they return
 * and the code they leave in GetLastError. Files live in a TempRoot local to the test, and handles
 * sit in a UniqueHandle whose reset() closes them before the content is read back through the
 * fixture helpers. The last error is one slot that later calls may overwrite, so a code is read
 * before the next file call is made. The pipe test wraps raw descriptors in FdObject and registers
 * them, which lets the same read and write calls run without CreateFileA.
 */
#include "platform/kernel/fd_object.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "tests/support/temp_root.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using orvella::UniqueHandle;
namespace fixture = orvella::test;

// Security, flags and template stay null or zero, so a test varies just access, share mode and
// disposition. The caller owns the raw handle that comes back.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, 0, nullptr);
}

// Runs the five dispositions against a missing and an existing file, and checks the handle, the
// last error and what is on disk afterwards. Two dispositions open an existing file and still
// leave ERROR_ALREADY_EXISTS, so a code other than ERROR_SUCCESS does not by itself mean failure.
TEST(CreateFile, DispositionsAsWindows) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD code;          // the last error, on success too
        const char* content; // afterwards; nullptr: no file
    } cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    // A root per row is needed because the rows share the name f.bin: a file left by one row would
    // turn the next "new" row into an "existing" one.
    for (const Case& c : cases) {
        orvella::test::TempRoot root;
        std::string path = root / "f.bin";
        if (c.exists)
            fixture::WriteFile(path, "old");
        // Plants a code that no row expects. A row with ERROR_SUCCESS then passes only if the open
        // itself cleared the last error.
        SetLastError(1234);
        UniqueHandle h(Open(path, GENERIC_READ | GENERIC_WRITE, 0, c.disposition));
        std::string label = std::to_string(c.disposition) + (c.exists ? " existing" : " new");
        // A failed open yields INVALID_HANDLE_VALUE, which is not null, so the bool test of
        // UniqueHandle has to treat that value as empty too.
        EXPECT_EQ(static_cast<bool>(h), c.opens) << label;
        EXPECT_EQ(GetLastError(), c.code) << label;
        // Closed only after the code has been checked, and before the read-back, since share mode
        // 0 grants nothing to a second opener.
        h.reset();
        if (c.content)
            EXPECT_EQ(fixture::ReadFile(path), c.content) << label;
        else
            EXPECT_NE(access(path.c_str(), F_OK), 0) << label;
    }
}

// Dispositions 0 and 6 lie just outside the valid range, which runs from CREATE_NEW (1) to
// TRUNCATE_EXISTING (5).
TEST(CreateFile, BadArgumentsFoldersAndMissingFolders) {
    orvella::test::TempRoot root;
    EXPECT_EQ(Open(root / "x", GENERIC_READ, 0, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Open(root / "x", GENERIC_READ, 0, 6), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Truncating needs write access.
    fixture::WriteFile(root / "x", "keep");
    EXPECT_EQ(Open(root / "x", GENERIC_READ, 0, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The refusal must come before the file is touched, or the old content would be gone although
    // the call failed.
    EXPECT_EQ(fixture::ReadFile(root / "x"), "keep");
    EXPECT_EQ(Open(root.path(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // CREATE_ALWAYS makes the file but not its folder. A missing parent is ERROR_PATH_NOT_FOUND,
    // while a missing file in a present folder is ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(Open(root / "no/x", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

// Reads, writes and seeks share one position per handle, and each step starts where the last one
// ended: 11 after the write, 6 after the seek, 11 again after reading "world".
TEST(FileIo, ReadWriteSeekAndTruncate) {
    orvella::test::TempRoot root;
    std::string path = root / "f.bin";
    UniqueHandle h(Open(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW));
    ASSERT_TRUE(h);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h.get(), "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(GetFileSize(h.get(), nullptr), 11u);
    EXPECT_EQ(SetFilePointer(h.get(), 6, nullptr, FILE_BEGIN), 6u);
    char buf[16] = {};
    EXPECT_TRUE(ReadFile(h.get(), buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "world");
    // At the end: TRUE with nothing read.
    EXPECT_TRUE(ReadFile(h.get(), buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u);
    // Counts back from the size: 11 - 6 = 5. SetEndOfFile takes no length and cuts at this
    // position, which leaves "hello".
    EXPECT_EQ(SetFilePointer(h.get(), -6, nullptr, FILE_END), 5u);
    EXPECT_TRUE(SetEndOfFile(h.get()));
    EXPECT_EQ(SetFilePointer(h.get(), -2, nullptr, FILE_CURRENT), 3u);
    // From 3, four back would be -1, so the move is refused.
    EXPECT_EQ(SetFilePointer(h.get(), -4, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_TRUE(FlushFileBuffers(h.get()));
    h.reset();
    EXPECT_EQ(fixture::ReadFile(path), "hello");
}

TEST(FileIo, PositionsPastFourGigabytesNeedTheHighHalf) {
    orvella::test::TempRoot root;
    UniqueHandle h(Open(root / "big", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW));
    ASSERT_TRUE(h);
    LONG high = 1;
    // The two halves make one 64-bit offset: 1 * 4294967296 + 16 = 4294967312.
    EXPECT_EQ(SetFilePointer(h.get(), 16, &high, FILE_BEGIN), 16u);
    EXPECT_EQ(high, 1);
    ASSERT_TRUE(SetEndOfFile(h.get())); // sparse
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(h.get(), &sizeHigh), 16u);
    EXPECT_EQ(sizeHigh, 1u);
    // Without a pointer for the high half, an end beyond 32 bits cannot be reported, so the call
    // fails instead of returning a cut-off 16.
    EXPECT_EQ(SetFilePointer(h.get(), 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A low half of all ones is a real position, told apart by the code.
    high = 0;
    // With a high half given, -1 is just the low 32 bits, so high 0 means offset 4294967295 and no
    // sign is extended. ERROR_SUCCESS must be set by this call, as the one before left another
    // code.
    EXPECT_EQ(SetFilePointer(h.get(), -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(high, 0);
    high = -1;
    // Both halves all ones form the 64-bit value -1, a true negative position.
    EXPECT_EQ(SetFilePointer(h.get(), -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
}

TEST(FileIo, AccessIsCheckedPerHandle) {
    orvella::test::TempRoot root;
    std::string path = root / "f.bin";
    fixture::WriteFile(path, "data");
    UniqueHandle reader(
        Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    UniqueHandle writer(
        Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    ASSERT_TRUE(reader && writer);
    // A non-zero start value shows that a refused write sets the count to 0.
    DWORD n = 99;
    char buf[4];
    EXPECT_FALSE(WriteFile(reader.get(), "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(SetEndOfFile(reader.get()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(ReadFile(writer.get(), buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(ReadFile(reinterpret_cast<HANDLE>(0x77), buf, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetFileSize(reinterpret_cast<HANDLE>(0x77), nullptr), INVALID_FILE_SIZE);
}

TEST(FileIo, PipesReportTheirEndAsBrokenWithoutASignal) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    UniqueHandle readEnd(orvella::RegisterHandle(std::make_unique<orvella::FdObject>(fds[0])));
    UniqueHandle writeEnd(orvella::RegisterHandle(std::make_unique<orvella::FdObject>(fds[1])));
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(writeEnd.get(), "abc", 3, &n, nullptr));
    char buf[16];
    // A pipe gives what is there, without waiting for the rest.
    EXPECT_TRUE(ReadFile(readEnd.get(), buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 3u);
    // This was the only write end, so the next read meets the end of the pipe. A file reports its
    // end as TRUE with 0 bytes; a pipe reports failure.
    writeEnd.reset();
    EXPECT_FALSE(ReadFile(readEnd.get(), buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);

    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    close(fds[0]);
    UniqueHandle orphan(orvella::RegisterHandle(std::make_unique<orvella::FdObject>(fds[1])));
    // Writing to a pipe with no reader raises SIGPIPE, whose default action ends the process.
    // Getting a return value and a code here shows that the signal did not do so.
    EXPECT_FALSE(WriteFile(orphan.get(), "abc", 3, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
}

} // namespace
