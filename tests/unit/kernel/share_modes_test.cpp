/*
 * Checks that opens of one file honour the access and sharing of handles already open, within a
 * thread, between threads and between processes. Each test opens a file under its own temporary
 * root, tries a conflicting open, and then checks that the claim ends when the handle is closed or
 * its process dies. Child processes signal once they hold the file, so the parent does not try too
 * early.
 */
#include "platform/kernel/file_io.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "tests/support/temp_root.h"
#include "tests/unit/kernel/child.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvella::UniqueHandle;
using orvella::test::Child;

// Short names keep the case table readable: access on this line, sharing on the next.
constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SD = FILE_SHARE_DELETE;

// Returns the raw handle, which the caller must own. A failed open gives INVALID_HANDLE_VALUE,
// which UniqueHandle treats as empty in the checks below.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING) {
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, 0, nullptr);
}

TEST(ShareModes, SecondOpenIsCheckedBothWays) {
    // Each row gives the access and sharing of the first open, then those of the second, and
    // whether the second succeeds. Both directions count: each side's access must be covered by
    // the other side's sharing.
    struct Case {
        DWORD firstAccess, firstShare, access, share;
        bool opens;
    } cases[] = {
        {R, SR, R, SR, true},
        {R, SR, W, SR | SW, false}, // the first does not share writing
        {R, SR | SW, W, SW, false}, // the second does not share the first's reading
        {R, SR | SW, W, SR | SW, true},
        {W, SR, R, SR | SW, true},
        {W, SR, R, SR, false}, // the reader does not share the writer's writing
        {W, 0, R, SR | SW, false},
        {RW, SR | SW, RW, SR | SW, true},
        {R, SR, 0, 0, true}, // an open without access is never checked
        {0, 0, RW, 0, true},
        {DELETE, SR | SW, R, SR | SW, false},
        {DELETE, SR | SW, R, SR | SW | SD, true},
    };
    for (const Case& c : cases) {
        // A fresh root for each case keeps claims and files of one row from affecting the next.
        orvella::test::TempRoot root;
        std::string path = root / "00012.SPL";
        orvella::test::WriteFile(path, "spool");
        UniqueHandle first(Open(path, c.firstAccess, c.firstShare));
        ASSERT_TRUE(first);
        UniqueHandle second(Open(path, c.access, c.share));
        // The reference points into the array, so the subtraction gives the row's index.
        std::string label = std::to_string(&c - cases);
        EXPECT_EQ(static_cast<bool>(second), c.opens) << "case " << label;
        if (!c.opens) {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << "case " << label;
        }
        // Closing the first handle ends its claims.
        first.reset();
        second.reset();
        // With both handles closed, the second open must succeed even in the rows where it was
        // refused.
        EXPECT_TRUE(UniqueHandle(Open(path, c.access, c.share))) << "case " << label;
    }
}

TEST(ShareModes, RefusedOpenNeitherCreatesNorTruncates) {
    orvella::test::TempRoot root;
    std::string path = root / "page.bmp";
    orvella::test::WriteFile(path, "pixels");
    UniqueHandle holder(Open(path, GENERIC_READ, FILE_SHARE_READ));
    ASSERT_TRUE(holder);
    // These dispositions could empty or create the file. The sharing check has to come before
    // that, or a refused caller would still destroy the holder's data.
    for (DWORD disposition : {CREATE_ALWAYS, TRUNCATE_EXISTING, OPEN_ALWAYS}) {
        EXPECT_FALSE(UniqueHandle(Open(path, GENERIC_WRITE, FILE_SHARE_READ, disposition)));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    EXPECT_EQ(orvella::test::ReadFile(path), "pixels");
}

TEST(ShareModes, HoldsReachOtherProcessesAndEndWhenTheHolderIsKilled) {
    orvella::test::TempRoot root;
    std::string path = root / "00012.SPL";
    orvella::test::WriteFile(path, "spool");
    Child holder([&](Child& self) {
        // The handle is deliberately left open, so the claim lasts until the process ends.
        HANDLE h = Open(path, GENERIC_WRITE, 0);
        if (h == INVALID_HANDLE_VALUE)
            return 1;
        self.SignalReady();
        self.AwaitGo();
        return 0;
    });
    ASSERT_TRUE(holder.WaitReady());
    EXPECT_FALSE(UniqueHandle(Open(path, RW, SR)));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(UniqueHandle(Open(path, R, SR | SW | SD)));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    holder.Kill();
    // A child ended by a signal is reported as 128 plus the signal number, which is 137 for
    // SIGKILL.
    EXPECT_EQ(holder.Wait(), 128 + SIGKILL);
    // No code in the child ran to release the claim, so the system's own cleanup must have ended
    // it.
    EXPECT_TRUE(UniqueHandle(Open(path, RW, SR)));
}

TEST(ShareModes, ReaderWaitsUntilTheWriterInAnotherProcessLetsGo) {
    orvella::test::TempRoot root;
    std::string path = root / "00013.SPL";
    const std::string content(200000, 'p');
    // Written as the spooler writes a job: created with read sharing, slowly.
    Child writer([&](Child& self) {
        HANDLE h = Open(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW);
        if (h == INVALID_HANDLE_VALUE)
            return 1;
        self.SignalReady();
        // Ten chunks of 20000 bytes with a 20 ms pause each keep the file open for at least 200
        // ms, long enough for the parent to be refused.
        for (std::size_t done = 0; done < content.size(); done += 20000) {
            DWORD n = 0;
            if (!WriteFile(h, content.data() + done, 20000, &n, nullptr))
                return 2;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        CloseHandle(h);
        return 0;
    });
    ASSERT_TRUE(writer.WaitReady());
    int refused = 0;
    UniqueHandle exclusive;
    // Tries again every 10 ms, for about five seconds at the least, before giving up.
    for (int attempt = 0; attempt < 500 && !exclusive; ++attempt) {
        exclusive.reset(Open(path, RW, SR));
        if (!exclusive) {
            // Another error would mean the open failed for a reason that waiting cannot cure.
            ASSERT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
            ++refused;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_TRUE(exclusive);
    // At least one refusal proves that the two processes really overlapped. The full size then
    // shows that the open waited for the last chunk.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(GetFileSize(exclusive.get(), nullptr), content.size());
    EXPECT_EQ(writer.Wait(), 0);
}

TEST(ShareModes, ThreadsRacingForOneFileWithoutSharingGetItOnce) {
    orvella::test::TempRoot root;
    std::string path = root / "race.bin";
    orvella::test::WriteFile(path, "");
    std::atomic<int> winners{0};
    std::vector<std::thread> threads;
    // Sized beforehand, so each thread writes to its own element and the vector never moves while
    // they run.
    std::vector<UniqueHandle> handles(8);
    // The index is captured by value because the loop goes on changing it while the threads run.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            handles[i].reset(Open(path, RW, 0));
            if (handles[i])
                ++winners;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(winners.load(), 1);
    // The last handle to go takes the lock file with it.
    handles.clear();
    // In this form is_empty returns false on an error, so a missing folder fails the check as
    // well.
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(root / "session/share", ec));
}

} // namespace
