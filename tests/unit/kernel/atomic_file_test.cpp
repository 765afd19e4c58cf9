/*
 * Rewrites, reads and replaces small files in a temporary folder and checks what is left on disk
 * and in the last error. RewriteFileLocked hands its callback the file's bytes and whether the
 * file exists; the callback edits them in place and returns TRUE to keep the result or FALSE to
 * refuse it. The tests follow that contract through a missing, a changed, a refused and an
 * unchanged file, then with several threads using one lock file. The last test covers the error
 * codes of reads and replacements that fail.
 */
#include "platform/kernel/atomic_file.h"
#include "platform/kernel/last_error.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using orvella::test::ReadFile;
using orvella::test::WriteFile;

// Directory order is unspecified, so the names are sorted to compare with a fixed list.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, RewriteKeepsModeWritesOnlyChangesAndLeavesNoTemporary) {
    orvella::test::TempRoot root;
    const std::string file = root / "data", lock = root / "data.lock";

    // A missing file reads as empty; leaving it empty creates nothing.
    bool sawExists = true;
    EXPECT_TRUE(orvella::RewriteFileLocked(file, lock, [&](std::string& bytes, bool exists) {
        sawExists = exists;
        EXPECT_EQ(bytes, "");
        return TRUE;
    }));
    // The flag began as true, so false shows that the callback ran and was told the file is
    // missing.
    EXPECT_FALSE(sawExists);
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_TRUE(WriteFile(file, "one"));
    // 0640 differs from the usual modes of new files, 0600 and 0644, so a replacement that failed
    // to copy the mode would show.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    EXPECT_TRUE(orvella::RewriteFileLocked(file, lock, [](std::string& bytes, bool exists) {
        EXPECT_TRUE(exists);
        bytes += " two";
        return TRUE;
    }));
    EXPECT_EQ(ReadFile(file), "one two");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(root.path()), (std::vector<std::string>{"data", "data.lock"}));

    // A refused change keeps the file and the error it set.
    EXPECT_FALSE(orvella::RewriteFileLocked(file, lock, [](std::string& bytes, bool) {
        bytes = "lost";
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }));
    // Releasing the lock and cleaning up must not overwrite the error that the callback set.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(ReadFile(file), "one two");

    // Bytes left as they were write nothing: the file is the same one.
    ino_t before = st.st_ino;
    EXPECT_TRUE(orvella::RewriteFileLocked(file, lock, [](std::string&, bool) { return TRUE; }));
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // A file renamed into place would have another inode number. The earlier number was read
    // before the refused change, so this covers that call as well.
    EXPECT_EQ(st.st_ino, before);
}

TEST(AtomicFile, WritersNeverLoseEachOthersChange) {
    orvella::test::TempRoot root;
    const std::string file = root / "count", lock = root / "count.lock";
    constexpr int kThreads = 4, kSteps = 50;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&] {
            for (int i = 0; i < kSteps; ++i)
                orvella::RewriteFileLocked(file, lock, [](std::string& bytes, bool) {
                    // Read, add and store all happen under the lock; if two threads read the same
                    // number, one step would be lost and the total would fall below 4 * 50 = 200.
                    // The first writer finds no bytes and counts from 0, since std::stoi throws on
                    // an empty string.
                    bytes = std::to_string((bytes.empty() ? 0 : std::stoi(bytes)) + 1);
                    return TRUE;
                });
        });
    for (std::thread& w : writers)
        w.join();
    EXPECT_EQ(ReadFile(file), std::to_string(kThreads * kSteps));
}

TEST(AtomicFile, ReadFailuresSayWhatIsMissing) {
    orvella::test::TempRoot root;
    std::string bytes = "kept";
    EXPECT_FALSE(orvella::ReadWholeFile(root / "none", bytes));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Here the folder itself is missing, not just the last name, and that has an error code of its
    // own.
    EXPECT_FALSE(orvella::ReadWholeFile(root / "no/none", bytes));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A FIFO in a file's place is refused without waiting for a writer.
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(orvella::ReadWholeFile(root / "fifo", bytes));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(orvella::ReplaceFileAtomically(root / "no/none", "x"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // None of the failed reads touched the caller's string.
    EXPECT_EQ(bytes, "kept");
}

} // namespace
