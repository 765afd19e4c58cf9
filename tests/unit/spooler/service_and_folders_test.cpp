// The "spooler" service, the Windows and system folders, and the run-time
// lookup of the spooler's procedures.
#include "platform/kernel/last_error.h"
#include "platform/spooler/system_folders.h"
#include "platform/spooler/system_procedures.h"
#include "platform/spooler/winspool.h"
#include "platform/spooler/winsvc.h"
#include "tests/support/temp_root.h"
#include "tests/unit/spooler/spooler_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvella::test {
namespace {

// A failed query is recorded but does not stop the test. The status is zeroed first, so the caller
// then gets 0, which equals neither of the states compared below.
DWORD State(SC_HANDLE service) {
    SERVICE_STATUS status{};
    EXPECT_TRUE(QueryServiceStatus(service, &status));
    return status.dwCurrentState;
}

TEST(ServiceManagerTest, SpoolerRunsOnceStarted) {
    TempRoot root;
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    ASSERT_TRUE(manager);
    EXPECT_EQ(OpenServiceA(manager, "fax", SERVICE_ALL_ACCESS), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
    // Service names are matched without regard to case: "Spooler" here and "spooler" further down
    // both open it.
    SC_HANDLE service = OpenServiceA(manager, "Spooler", SERVICE_ALL_ACCESS);
    ASSERT_TRUE(service);
    EXPECT_EQ(State(service), SERVICE_STOPPED);
    ASSERT_TRUE(StartServiceA(service, 0, nullptr));
    EXPECT_EQ(State(service), SERVICE_RUNNING);
    // Starting a running service is an error with its own code, so callers that only want it
    // running have to accept that code as well.
    EXPECT_FALSE(StartServiceA(service, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_ALREADY_RUNNING);

    // The rights asked for on opening decide what the handle may do later. The service is already
    // running here, yet the call reports denied access, so rights are checked before the state.
    SC_HANDLE queryOnly = OpenServiceA(manager, "spooler", SERVICE_QUERY_STATUS);
    EXPECT_FALSE(StartServiceA(queryOnly, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // A manager handle is not a service handle, even when cast to its type. The status pointer is
    // null, so the handle must be refused before anything is written through it.
    EXPECT_FALSE(QueryServiceStatus(reinterpret_cast<SC_HANDLE>(manager), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(CloseServiceHandle(queryOnly));
    EXPECT_TRUE(CloseServiceHandle(service));
    EXPECT_TRUE(CloseServiceHandle(manager));
    EXPECT_FALSE(CloseServiceHandle(manager));
    EXPECT_EQ(OpenSCManagerA("\\\\elsewhere", nullptr, SC_MANAGER_CONNECT), nullptr);
}

TEST(ServiceManagerTest, StartFailsWhereTheStoreCannotBeMade) {
    TempRoot root;
    // The folder is made in advance with read and search rights only, so the service cannot create
    // anything in it when it starts.
    std::filesystem::create_directories(root / "system");
    std::filesystem::permissions(root / "system", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
    // Giving up root cannot be undone within a process, so the check runs in a child and the test
    // process keeps its rights.
    pid_t pid = fork();
    // The group is changed before the user, because after setuid the process would no longer be
    // allowed to change it. Exit code 100 marks a failure to switch, apart from the result of the
    // check itself.
    if (pid == 0) {
        // Root writes anywhere, so the check runs as nobody there.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
        SC_HANDLE service = OpenServiceA(manager, "spooler", SERVICE_ALL_ACCESS);
        BOOL started = StartServiceA(service, 0, nullptr);
        DWORD error = GetLastError();
        SERVICE_STATUS status{};
        QueryServiceStatus(service, &status);
        // The exit code is all the parent sees: 0 when the start failed with the right error and
        // the service stayed stopped, 1 otherwise. With _exit the child leaves without running
        // destructors, so its copy of root does not act on the folder the parent still uses.
        _exit(!started && error == ERROR_ACCESS_DENIED && status.dwCurrentState == SERVICE_STOPPED
                  ? 0
                  : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal is
    // caught here first.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SystemFoldersTest, FoldersLieBelowTheSystemRootAndSizesFollowWindows) {
    TempRoot root;
    char buffer[MAX_PATH];
    const std::string system = root / "system/system32";
    UINT n = GetSystemDirectoryA(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), system);
    EXPECT_TRUE(std::filesystem::is_directory(system));
    // On success the result is the length without the terminating zero. When the buffer is too
    // small it is the size needed with that zero, hence the one added here.
    EXPECT_EQ(GetSystemDirectoryA(buffer, 3), system.size() + 1);
    n = GetWindowsDirectoryA(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), root / "system");

    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterDriverDirectoryA(nullptr, nullptr, 1, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The size was asked for with no environment named and is used here for "Windows NT x86". It
    // fits because the null environment stands for a folder whose path needs no less room.
    ASSERT_TRUE(GetPrinterDriverDirectoryA(nullptr, "Windows NT x86", 1,
                                           reinterpret_cast<LPBYTE>(buffer), needed, &needed));
    EXPECT_EQ(std::string(buffer), system + "/spool/drivers/w32x86");
    // The whole buffer is offered, so the unknown environment is the one thing left to fail.
    EXPECT_FALSE(GetPrinterDriverDirectoryA(
        nullptr, "Windows 4.0", 1, reinterpret_cast<LPBYTE>(buffer), sizeof buffer, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ENVIRONMENT);
}

TEST(SystemProceduresTest, SetDefaultPrinterIsFoundAtRunTime) {
    using SetDefault = BOOL (*)(LPCSTR);
    SystemProcedure p = FindSystemProcedure("winspool.drv", "SetDefaultPrinterA");
    // The lookup has to give the very function that a direct call would reach, not a wrapper
    // around it.
    EXPECT_EQ(reinterpret_cast<SetDefault>(p), &SetDefaultPrinterA);
    // The module is found whatever the case of its name, so a missing procedure gives a different
    // error from the missing module below.
    EXPECT_EQ(FindSystemProcedure("WINSPOOL.DRV", "SetDefaultPrinterW"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(FindSystemProcedure("KERNEL32.DLL", "SetDefaultPrinterA"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

class DriverCallsTest : public SpoolerTest {};

TEST_F(DriverCallsTest, DriverFilesMustBeThereAndBeTheDrivers) {
    ASSERT_TRUE(AddTestDriver());
    ASSERT_TRUE(AddTestDriver()); // again: replaced
    char folder[MAX_PATH];
    DWORD needed = 0;
    ASSERT_TRUE(GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder),
                                           sizeof folder, &needed));
    const std::string f = std::string(folder) + "/";
    // This file exists but is not a driver, which takes the later cases past the check for
    // presence and on to the check of contents.
    WriteFile(f + "other.dll", "not the driver");
    struct Case {
        std::string driver, data, config;
        DWORD error;
    };
    // Each row has one wrong file among good ones that AddTestDriver put in place. The same
    // other.dll is a bad driver as driver or configuration file, but invalid data as the data
    // file.
    const Case cases[] = {
        {f + "missing.dll", f + "emf.gpd", f + "unidrvui.dll", ERROR_FILE_NOT_FOUND},
        {f + "other.dll", f + "emf.gpd", f + "unidrvui.dll", ERROR_BAD_DRIVER},
        {f + "unidrv.dll", f + "emf.gpd", f + "other.dll", ERROR_BAD_DRIVER},
        {f + "unidrv.dll", f + "other.dll", f + "unidrvui.dll", ERROR_INVALID_DATA},
    };
    // The case is copied because the structure takes writable text pointers, and data() gives
    // those only on strings that are not const.
    for (Case c : cases) {
        DRIVER_INFO_2A info{3,
                            const_cast<LPSTR>("Broken"),
                            nullptr,
                            c.driver.data(),
                            c.data.data(),
                            c.config.data()};
        EXPECT_FALSE(AddPrinterDriverA(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) << c.driver;
        EXPECT_EQ(GetLastError(), c.error) << c.driver << " " << c.data << " " << c.config;
    }
}

} // namespace
} // namespace orvella::test
