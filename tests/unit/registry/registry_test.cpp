/*
 * Exercises the registry calls against files in a temporary root and expects the results that
 * Windows gives. Key closes handles, and Query and Set pass exact byte strings, so terminating
 * zeros are part of the data being compared. The first tests cover sizes, types, names and error
 * codes within one process, and one puts a foreign file where a hive belongs. The last two fork
 * children that use the same root, to show that written values reach handles opened earlier and
 * that writers running at once do not overwrite one another.
 */
#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/registry/hive_store.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using orvella::test::TempRoot;

// An opened key closed at the end of the scope.
struct Key {
    HKEY h = nullptr;
    ~Key() {
        // A handle that was never opened stays null and is not closed, so a failed open needs no
        // extra care.
        if (h)
            RegCloseKey(h);
    }
};

// Reads a value in two calls, the first for its size and the second for its bytes. A failure of
// the first gives "(missing)" whatever its cause; the text otherwise includes any terminating
// zero.
std::string Query(HKEY key, const char* name, DWORD* type = nullptr) {
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS)
        return "(missing)";
    std::string data(size, '\0');
    // The second call gets its own size variable, so a size that changed between the calls would
    // show.
    DWORD again = size;
    EXPECT_EQ(
        RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(data.data()), &again),
        ERROR_SUCCESS);
    EXPECT_EQ(again, size);
    return data;
}

// Stores exactly the bytes of data. No zero is added, so callers that store strings put it in
// themselves.
LONG Set(HKEY key, const char* name, DWORD type, const std::string& data) {
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size()));
}

TEST(Registry, KeepsEveryTypeExactlyWithTwoCallSizing) {
    TempRoot root;
    std::string binary;
    // Each byte value once, so a zero, a line end or a byte above 127 that was mishandled in the
    // file would show.
    for (int b = 0; b < 256; ++b)
        binary += static_cast<char>(b);
    struct Case {
        DWORD type;
        std::string data;
    } cases[] = {
        {REG_SZ, std::string("hello\0", 6)},
        {REG_EXPAND_SZ, std::string("%TEMP%\\x\0", 9)},
        {REG_DWORD, std::string("\x2A\0\0\0", 4)},
        {REG_MULTI_SZ, std::string("src\0dst\0\0", 9)},
        {REG_BINARY, binary},
        {REG_SZ, ""},
    };
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        Key key;
        ASSERT_EQ(RegCreateKeyA(hive, "SOFTWARE\\zandor\\marrowin", &key.h), ERROR_SUCCESS);
        for (const Case& c : cases) {
            // Type and size keep the names apart: the two REG_SZ cases become v1_6 and v1_0, and
            // the DWORD becomes v4_4, which is used again below.
            std::string name = "v" + std::to_string(c.type) + "_" + std::to_string(c.data.size());
            ASSERT_EQ(Set(key.h, name.c_str(), c.type, c.data), ERROR_SUCCESS);
            DWORD type = 0, size = 0;
            ASSERT_EQ(RegQueryValueExA(key.h, name.c_str(), nullptr, &type, nullptr, &size),
                      ERROR_SUCCESS);
            EXPECT_EQ(size, c.data.size());
            EXPECT_EQ(type, c.type);
            // An empty value has no smaller buffer to try, and size - 1 would wrap around.
            if (size > 0) {
                std::string small(size - 1, '\0');
                DWORD room = size - 1;
                EXPECT_EQ(RegQueryValueExA(key.h, name.c_str(), nullptr, nullptr,
                                           reinterpret_cast<BYTE*>(small.data()), &room),
                          ERROR_MORE_DATA);
                // The failed call still reports the full size, so a caller can enlarge its buffer
                // and ask again.
                EXPECT_EQ(room, size);
            }
            EXPECT_EQ(Query(key.h, name.c_str()), c.data);
        }
        BYTE buffer[4];
        // A buffer without a size says nothing about its room, so the call is refused.
        EXPECT_EQ(RegQueryValueExA(key.h, "v4_4", nullptr, nullptr, buffer, nullptr),
                  ERROR_INVALID_PARAMETER);
    }
    // Each hive is its own file in its own place.
    EXPECT_FALSE(orvella::test::ReadFile(orvella::SystemRootDir() + "/registry/HKLM.reg").empty());
    EXPECT_FALSE(orvella::test::ReadFile(orvella::UserConfigDir() + "/registry/HKCU.reg").empty());
}

TEST(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    TempRoot root;
    Key created, opened;
    DWORD disposition = 0;
    // The trailing backslash is accepted and adds no empty part to the path.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\MixedCase\\Sub\\", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &created.h, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    ASSERT_EQ(Set(created.h, "ValueName", REG_SZ, std::string("one\0", 4)), ERROR_SUCCESS);
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\mixedcase\\SUB", 0, KEY_ALL_ACCESS, &opened.h),
        ERROR_SUCCESS);
    ASSERT_EQ(Set(opened.h, "VALUENAME", REG_SZ, std::string("two\0", 4)), ERROR_SUCCESS);
    // Written through one handle and one spelling, read through the other handle with a third.
    EXPECT_EQ(Query(created.h, "valuename"), std::string("two\0", 4));

    char name[32];
    DWORD length = sizeof name;
    EXPECT_EQ(RegEnumValueA(opened.h, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "ValueName");
    // On return the length leaves out the zero: "ValueName" has 9 letters. On entry it was the
    // whole buffer.
    EXPECT_EQ(length, 9u);
    // The call above replaced the buffer size with the name's length, so it has to be set again.
    length = sizeof name;
    // No second entry exists, so writing "VALUENAME" changed the first value and did not add one.
    EXPECT_EQ(RegEnumValueA(opened.h, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    Key again;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "software\\MIXEDCASE", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &again.h, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    Key other;
    // Made after "Sub" and in lower case. By plain byte order 'S' would come before 'a', so the
    // order expected below also shows that case is ignored in sorting.
    ASSERT_EQ(RegCreateKeyA(again.h, "alpha", &other.h), ERROR_SUCCESS);
    // Subkeys are listed alphabetically, in the case they were made with.
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        // Each call overwrites the length, so the full room is given again every round.
        length = sizeof name;
        if (RegEnumKeyExA(again.h, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Sub"}));
    length = 3; // "Sub" needs 4 with its zero
    EXPECT_EQ(RegEnumKeyExA(again.h, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
}

TEST(Registry, ReportsMissingThingsAndMisuseAsWindowsDoes) {
    TempRoot root;
    Key key, readOnly, doomed;
    // Creating Child also creates Software\Test above it, which then has a subkey and so cannot be
    // deleted in the table below.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Test\\Child", &key.h), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &readOnly.h),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Doomed", &doomed.h), ERROR_SUCCESS);
    HKEY out = nullptr;
    HKEY bogus = reinterpret_cast<HKEY>(0x12345);
    BYTE byte = 0;
    struct Case {
        const char* what;
        LONG result;
        LONG expected;
    } cases[] = {
        {"open missing", RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nope", 0, KEY_READ, &out),
         ERROR_FILE_NOT_FOUND},
        {"query missing", RegQueryValueExA(key.h, "nope", nullptr, nullptr, nullptr, nullptr),
         ERROR_FILE_NOT_FOUND},
        {"delete missing value", RegDeleteValueA(key.h, "nope"), ERROR_FILE_NOT_FOUND},
        {"delete missing key", RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Nope"),
         ERROR_FILE_NOT_FOUND},
        {"doubled backslash", RegCreateKeyA(HKEY_CURRENT_USER, "Software\\\\x", &out),
         ERROR_BAD_PATHNAME},
        {"leading backslash", RegOpenKeyExA(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &out),
         ERROR_BAD_PATHNAME},
        {"bogus handle", RegCloseKey(bogus), ERROR_INVALID_HANDLE},
        {"query through bogus", RegQueryValueExA(bogus, "x", nullptr, nullptr, nullptr, nullptr),
         ERROR_INVALID_HANDLE},
        {"write read-only", RegSetValueExA(readOnly.h, "x", 0, REG_BINARY, &byte, 1),
         ERROR_ACCESS_DENIED},
        {"create under read-only",
         RegCreateKeyExA(readOnly.h, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
         ERROR_ACCESS_DENIED},
        {"data without size", RegSetValueExA(key.h, "x", 0, REG_BINARY, nullptr, 1),
         ERROR_INVALID_PARAMETER},
        {"key with subkeys", RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Test"),
         ERROR_ACCESS_DENIED},
        {"delete a root", RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_INVALID_PARAMETER},
        {"delete no key", RegDeleteKeyA(key.h, nullptr), ERROR_INVALID_PARAMETER},
        {"delete key", RegDeleteKeyA(HKEY_CURRENT_USER, "software\\doomed"), ERROR_SUCCESS},
        {"write deleted key", RegSetValueExA(doomed.h, "x", 0, REG_BINARY, &byte, 1),
         ERROR_KEY_DELETED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // The read-only key still reads, and a root needs no closing.
    EXPECT_EQ(Query(readOnly.h, "nope"), "(missing)");
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST(Registry, AStoreThatIsNotAHiveIsReportedAndLeftAlone) {
    TempRoot root;
    std::string path = orvella::HivePath(orvella::Hive::LocalMachine);
    // Nothing has touched this hive yet, so the folder for the planted file has to be made first.
    ASSERT_TRUE(orvella::MakeDirectories(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(orvella::test::WriteFile(path, "someone else's file\n"));
    HKEY out = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &out), ERROR_BADDB);
    // Creating a key would normally write the hive, so this is the call that could destroy the
    // foreign file.
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software", &out), ERROR_BADDB);
    EXPECT_EQ(orvella::test::ReadFile(path), "someone else's file\n");
}

// Runs body in a child process; true when it exited with 0.
template <class Body> pid_t Fork(Body body) {
    pid_t pid = fork();
    // The child leaves through _exit, so it neither runs on into the rest of the test nor destroys
    // its copies of the parent's objects, TempRoot among them. The parent gets the process id to
    // wait for.
    if (pid == 0)
        _exit(body() ? 0 : 1);
    return pid;
}

// Waits for the child to end. Being killed by a signal counts as failure, just like an exit code
// other than 0.
bool ExitedCleanly(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Registry, ValuesReachOtherHandlesAndProcesses) {
    TempRoot root;
    Key key;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Shared", &key.h), ERROR_SUCCESS);
    ASSERT_EQ(Set(key.h, "FromParent", REG_SZ, std::string("p\0", 2)), ERROR_SUCCESS);
    // The child opens its own handle. What it finds reaches the parent only through the exit code,
    // since test failures recorded in a child stay in that child.
    pid_t child = Fork([] {
        HKEY k = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_ALL_ACCESS, &k) != 0)
            return false;
        bool seen = Query(k, "FromParent") == std::string("p\0", 2);
        // Four bytes, lowest first: the DWORD 7.
        return seen && Set(k, "FromChild", REG_DWORD, std::string("\7\0\0\0", 4)) == 0;
    });
    ASSERT_TRUE(ExitedCleanly(child));
    // The handle opened before the child wrote sees the child's value.
    EXPECT_EQ(Query(key.h, "FromChild"), std::string("\7\0\0\0", 4));
}

TEST(Registry, TwoProcessesWritingAtOnceLoseNothing) {
    TempRoot root;
    constexpr int kEach = 150;
    auto writer = [](const char* prefix) {
        // The prefix is captured by value because the outer lambda has returned by the time Fork
        // calls the inner one.
        return [prefix] {
            HKEY k = nullptr;
            // The key does not exist beforehand, so the two children may also race to create it.
            if (RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Race", &k) != 0)
                return false;
            for (int i = 0; i < kEach; ++i) {
                std::string name = prefix + std::to_string(i);
                // Each value is a write of its own, which gives the processes 150 chances each to
                // save over what the other has just stored.
                if (Set(k, name.c_str(), REG_SZ, name + '\0') != 0)
                    return false;
            }
            return RegCloseKey(k) == 0;
        };
    };
    pid_t a = Fork(writer("a"));
    // Both children are started before either is waited for; otherwise the writes would not
    // overlap.
    pid_t b = Fork(writer("b"));
    ASSERT_TRUE(ExitedCleanly(a));
    ASSERT_TRUE(ExitedCleanly(b));
    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Race", 0, KEY_READ, &key.h),
              ERROR_SUCCESS);
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < kEach; ++i) {
            std::string name = prefix + std::to_string(i);
            // The data repeats the name, so a value stored under the wrong name would be noticed
            // as well as a lost one.
            EXPECT_EQ(Query(key.h, name.c_str()), name + '\0');
        }
    char name[16];
    DWORD length = sizeof name;
    // The 300 values have the indexes 0 to 299, so index 300 must be past the end: nothing was
    // added beyond what was written.
    EXPECT_EQ(RegEnumValueA(key.h, 2 * kEach, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
}

} // namespace
