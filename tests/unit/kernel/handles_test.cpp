/*
 * Tests the handle table, the per-thread last error and the folder functions through their public
 * calls. The handle test follows one object from registration through typed lookup to closing,
 * with a counter that shows when the object dies. The folder test changes TMP, TMPDIR and
 * ORVELLA_ROOT for the whole process, so it puts them back before its first check that could leave
 * the test early.
 */
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "tests/support/temp_root.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Counts its live instances in the caller's int, so a test can see when the table destroys the
// object. The int must outlive the probe.
struct Probe : orvella::KernelObject {
    explicit Probe(int* alive) : alive(alive) { ++*alive; }
    ~Probe() override { --*alive; }
    int* alive;
};

TEST(Handles, CloseDestroysOnceAndRefusesStaleHandles) {
    int alive = 0;
    HANDLE h = orvella::RegisterHandle(std::make_unique<Probe>(&alive));
    ASSERT_NE(h, nullptr);
    EXPECT_NE(orvella::LookupHandle<Probe>(h), nullptr);
    EXPECT_EQ(alive, 1);
    // A second kind shows that lookup checks the type as well as the value. The error is cleared
    // first, so the code read afterwards must come from the lookup.
    struct OtherKind : orvella::KernelObject {};
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(orvella::LookupHandle<OtherKind>(h), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(orvella::LookupHandle<Probe>(h), nullptr);
    // A fresh handle never reuses a closed one's value.
    HANDLE again = orvella::RegisterHandle(std::make_unique<Probe>(&alive));
    EXPECT_NE(again, h);
    { orvella::UniqueHandle owner(again); }
    // Leaving the block above must have closed the handle and destroyed the second probe.
    EXPECT_EQ(alive, 0);
}

TEST(LastError, IsPerThreadAndMapsErrno) {
    SetLastError(ERROR_ACCESS_DENIED);
    // The new thread must start with ERROR_SUCCESS although its parent has just set another code.
    // Joining first makes sure its own write is done before the parent's code is read again.
    std::thread([] {
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        SetLastError(ERROR_FILE_NOT_FOUND);
    }).join();
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    struct Case {
        int err;
        DWORD code;
    } cases[] = {{ENOENT, ERROR_FILE_NOT_FOUND},
                 {EACCES, ERROR_ACCESS_DENIED},
                 {EEXIST, ERROR_ALREADY_EXISTS},
                 {ENOSPC, ERROR_DISK_FULL},
                 {ENOTDIR, ERROR_PATH_NOT_FOUND}};
    for (const Case& c : cases)
        EXPECT_EQ(ErrorFromErrno(c.err), c.code) << c.err;
}

TEST(Locations, AllLiveBelowTheRootAndTheSessionIsPrivate) {
    orvella::test::TempRoot root;
    // A match at position 0 is a prefix test, and the added slash keeps a sibling such as "/rootx"
    // from passing as a folder below "/root".
    for (const std::string& dir : {orvella::SystemRootDir(), orvella::UserConfigDir(),
                                   orvella::UserStateDir(), orvella::DocumentsDir()})
        EXPECT_EQ(dir.rfind(root.path() + "/", 0), 0u) << dir;
    // Without TMP the temporary folder is private: the viewer empties it of
    // page files, which must never reach another program's files.
    std::string tmp = getenv("TMP") ? getenv("TMP") : "";
    std::string tmpdir = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    unsetenv("TMP");
    unsetenv("TMPDIR");
    std::string temp = orvella::TempDir();
    // With the root unset too, this second call shows the folder used outside a test root.
    unsetenv("ORVELLA_ROOT");
    std::string userTemp = orvella::TempDir();
    setenv("ORVELLA_ROOT", root.path().c_str(), 1);
    if (!tmp.empty())
        setenv("TMP", tmp.c_str(), 1);
    if (!tmpdir.empty())
        setenv("TMPDIR", tmpdir.c_str(), 1);
    EXPECT_EQ(temp, root.path() + "/tmp");
    for (const std::string& dir : {temp, userTemp}) {
        struct stat st {};
        ASSERT_EQ(stat(dir.c_str(), &st), 0) << dir;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
        EXPECT_EQ(st.st_uid, getuid()) << dir;
    }
    std::string session = orvella::SessionDir();
    ASSERT_FALSE(session.empty());
    struct stat st {};
    ASSERT_EQ(stat(session.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
