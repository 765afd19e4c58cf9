/*
 * Exercises the Win32-style named mutex calls: how long a name lives, which names are refused, who
 * owns a new mutex and what other processes see. The tests read GetLastError straight after the
 * call under test, because that code tells a new name from an existing one. Cross-process tests
 * start orvella_sync_helper, whose mutex mode creates the object after a line from the test and
 * holds it until its input closes or it is killed.
 */
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/sync/named_mutex.h"
#include "tests/support/temp_root.h"
#include "tests/unit/sync/helper.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using orvella::UniqueHandle;
using orvella::test::StartSyncHelper;

// The probe's own handle closes on return, so asking does not keep the name alive. On a miss,
// callers go on to check the error left by OpenMutexA.
bool NameIsHeld(const char* name) {
    UniqueHandle h(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name));
    return static_cast<bool>(h);
}

TEST(NamedMutex, ANameExistsWhileAnyHandleHoldsIt) {
    orvella::test::TempRoot root;
    // A stale ERROR_ALREADY_EXISTS is planted so that the check below passes only if creating a
    // new name resets the error.
    SetLastError(ERROR_ALREADY_EXISTS);
    UniqueHandle first(CreateMutexA(nullptr, FALSE, "Zandor Printer"));
    ASSERT_TRUE(first);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    UniqueHandle second(CreateMutexA(nullptr, FALSE, "Zandor Printer"));
    ASSERT_TRUE(second);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_NE(first.get(), second.get());

    // Names are case-sensitive, and no character of a name acts as a path.
    for (const char* other : {"zandor printer", "Zandor Printer/../x", "..",
                              "Local\\Zandor Printer", "Zandor%20Printer", "Zandor Printer "}) {
        UniqueHandle h(CreateMutexA(nullptr, FALSE, other));
        ASSERT_TRUE(h) << other;
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << other;
    }

    first.reset();
    EXPECT_TRUE(NameIsHeld("Zandor Printer"));
    second.reset();
    EXPECT_FALSE(NameIsHeld("Zandor Printer"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(NameIsHeld("CAnnotateEMFDlg"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(NamedMutex, RefusesBadNamesClearly) {
    orvella::test::TempRoot root;
    struct Case {
        std::string name;
        DWORD error;
    } cases[] = {{std::string(MAX_PATH + 1, 'a'), ERROR_FILENAME_EXCED_RANGE},
                 {std::string(100, '/'), ERROR_FILENAME_EXCED_RANGE}};
    // 100 slashes are well under MAX_PATH characters yet get the same error as the 261-letter
    // name, so the limit is not a plain count of characters.
    for (const Case& c : cases) {
        EXPECT_EQ(CreateMutexA(nullptr, FALSE, c.name.c_str()), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Unnamed mutexes are independent of each other.
    UniqueHandle a(CreateMutexA(nullptr, FALSE, nullptr));
    UniqueHandle b(CreateMutexA(nullptr, FALSE, ""));
    EXPECT_TRUE(a && b);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST(NamedMutex, OwnershipGoesToTheCreatorOfANewNameOnly) {
    orvella::test::TempRoot root;
    UniqueHandle created(CreateMutexA(nullptr, TRUE, "owned"));
    UniqueHandle opened(CreateMutexA(nullptr, TRUE, "owned"));
    ASSERT_TRUE(created && opened);
    // Same thread, same mutex, but the handle that found the name existing did not gain ownership,
    // so its release is refused.
    EXPECT_FALSE(ReleaseMutex(opened.get()));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    BOOL byOtherThread = TRUE;
    std::thread([&] { byOtherThread = ReleaseMutex(created.get()); }).join();
    EXPECT_FALSE(byOtherThread);
    EXPECT_TRUE(ReleaseMutex(created.get()));
    EXPECT_FALSE(ReleaseMutex(created.get()));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    EXPECT_FALSE(ReleaseMutex(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(NamedMutex, AnotherProcessHoldsTheNameUntilItIsKilled) {
    orvella::test::TempRoot root;
    auto holder = StartSyncHelper({"mutex", "Zandor Printer"});
    ASSERT_EQ(holder->ReadLine(), "created");
    {
        // This handle must close before the kill, or this process would itself keep the name
        // alive.
        UniqueHandle h(CreateMutexA(nullptr, FALSE, "Zandor Printer"));
        ASSERT_TRUE(h);
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    }
    EXPECT_TRUE(NameIsHeld("Zandor Printer"));
    holder->Kill();
    EXPECT_FALSE(NameIsHeld("Zandor Printer"));
    UniqueHandle fresh(CreateMutexA(nullptr, FALSE, "Zandor Printer"));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST(NamedMutex, ChildProgramsDoNotInheritAHold) {
    orvella::test::TempRoot root;
    UniqueHandle h(CreateMutexA(nullptr, FALSE, "parent's"));
    auto child = StartSyncHelper({"idle"});
    ASSERT_EQ(child->ReadLine(), "idle");
    // The child is running by now; had it inherited the handle, the name would outlive this reset.
    h.reset();
    EXPECT_FALSE(NameIsHeld("parent's"));
}

TEST(NamedMutex, OfTwentySimultaneousCreatorsExactlyOneIsFirst) {
    orvella::test::TempRoot root;
    std::vector<std::unique_ptr<orvella::test::PipedChild>> racers;
    // With go set to false the helpers stay blocked on their input, so all twenty are up before
    // the lines below release them close together.
    for (int i = 0; i < 20; ++i)
        racers.push_back(StartSyncHelper({"mutex", "Zandor Printer"}, false));
    for (auto& racer : racers)
        racer->WriteLine("go");
    int created = 0, existed = 0;
    // Racers keep their handles while the vector lives, so the name cannot lapse and let a second
    // one be first.
    for (auto& racer : racers) {
        std::string seen = racer->ReadLine();
        created += seen == "created";
        existed += seen == "existed";
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(existed, 19);
}

} // namespace
