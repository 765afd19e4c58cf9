// Monitors and ports: the module is loaded from the system folder, makes its
// ports with their registry keys, and the spooler refuses to remove what is
// in use.
#include "platform/kernel/last_error.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spool_paths.h"
#include "tests/unit/spooler/spooler_fixture.h"

#include <filesystem>

namespace orvella::test {
namespace {

namespace fs = std::filesystem;

class MonitorCallsTest : public SpoolerTest {
  protected:
    // The casts are there because the structure's members are not const. The server and the
    // environment are left null.
    BOOL AddMonitor(const char* name, const char* dll) {
        MONITOR_INFO_2A info{const_cast<LPSTR>(name), nullptr, const_cast<LPSTR>(dll)};
        return AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    }
    // Any failure to open the key counts as absent, not just a missing one, so a false result does
    // not tell the reasons apart.
    bool KeyExists(const std::string& path) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != 0)
            return false;
        RegCloseKey(key);
        return true;
    }
    const std::string m_monitorKey =
        "System\\CurrentControlSet\\control\\Print\\Monitors\\Tollvane";
};

TEST_F(MonitorCallsTest, MissingOrWrongModulesAreRefused) {
    fs::create_directories(spool::SystemFolder());
    WriteFile(spool::SystemFolder() + "/text.dll", "not a library");
    fs::copy_file(NOT_A_MONITOR, spool::SystemFolder() + "/other.dll");
    struct Case {
        const char* dll;
        DWORD error;
    };
    // The first three names fail one stage later each: no such file, a file that is not a library,
    // and a library without the entry point. The last leads to other.dll too but gives a different
    // error, because the path in the name is refused before the module's contents matter.
    const Case cases[] = {{"gannox.dll", ERROR_MOD_NOT_FOUND},
                          {"text.dll", ERROR_BAD_EXE_FORMAT},
                          {"other.dll", ERROR_PROC_NOT_FOUND},
                          {"../system32/other.dll", ERROR_INVALID_PARAMETER}};
    for (const Case& c : cases) {
        EXPECT_FALSE(AddMonitor(kMonitor, c.dll)) << c.dll;
        EXPECT_EQ(GetLastError(), c.error) << c.dll;
    }
    DWORD needed = 0, returned = 0;
    // A call without a buffer can succeed only when there is nothing to return, so this also shows
    // that the refused monitors left no entry behind.
    EXPECT_TRUE(EnumMonitorsA(nullptr, 1, nullptr, 0, &needed, &returned));
    EXPECT_EQ(returned, 0u);
}

TEST_F(MonitorCallsTest, MonitorIsListedAndRegistered) {
    ASSERT_TRUE(AddTestMonitor());
    EXPECT_FALSE(AddMonitor(kMonitor, "gannox.dll"));
    EXPECT_EQ(GetLastError(), ERROR_PRINT_MONITOR_ALREADY_INSTALLED);
    EXPECT_TRUE(KeyExists(m_monitorKey));

    DWORD needed = 0, returned = 0;
    // The first call has no room and fails, but it reports the bytes needed for the second. The
    // strings that info points to are in the buffer too, so the buffer must outlive the checks.
    EXPECT_FALSE(EnumMonitorsA(nullptr, 2, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumMonitorsA(nullptr, 2, buffer.data(), needed, &needed, &returned));
    ASSERT_EQ(returned, 1u);
    auto* info = reinterpret_cast<MONITOR_INFO_2A*>(buffer.data());
    EXPECT_STREQ(info->pName, kMonitor);
    EXPECT_STREQ(info->pEnvironment, "Windows NT x86");
    EXPECT_STREQ(info->pDLLName, "gannox.dll");
}

TEST_F(MonitorCallsTest, PortsAreNumberedAndKeptInTheRegistry) {
    ASSERT_TRUE(AddTestMonitor());
    ASSERT_TRUE(AddPortA(nullptr, nullptr, kMonitor));
    ASSERT_TRUE(AddPortA(nullptr, nullptr, kMonitor));
    EXPECT_TRUE(KeyExists(m_monitorKey + "\\Ports\\Tollvane1:"));
    EXPECT_TRUE(KeyExists(m_monitorKey + "\\Ports\\Tollvane2:"));
    EXPECT_FALSE(AddPortA(nullptr, nullptr, "Nobody"));
    EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINT_MONITOR);

    DWORD needed = 0, returned = 0;
    // The result is ignored because this call is meant to fail; it is made for the size in needed.
    EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &returned));
    ASSERT_EQ(returned, 2u);
    auto* ports = reinterpret_cast<PORT_INFO_2A*>(buffer.data());
    EXPECT_STREQ(ports[0].pPortName, "Tollvane1:");
    EXPECT_STREQ(ports[1].pMonitorName, kMonitor);

    // With Tollvane1: still there, removing the second port makes 2 the lowest free number, and
    // the next port must get 2 again and not 3.
    ASSERT_TRUE(DeletePortA(nullptr, nullptr, "Tollvane2:"));
    EXPECT_FALSE(KeyExists(m_monitorKey + "\\Ports\\Tollvane2:"));
    // The number is free again, as the monitor sees its ports.
    ASSERT_TRUE(AddPortA(nullptr, nullptr, kMonitor));
    EXPECT_TRUE(KeyExists(m_monitorKey + "\\Ports\\Tollvane2:"));
}

// Things must go in the order printer, port, monitor. The printer from Install uses the port,
// which makes it busy, and the monitor counts as in use as well. A port that does not exist gives
// its own error and not ERROR_BUSY.
TEST_F(MonitorCallsTest, WhatIsInUseStaysUntilItsUsersAreGone) {
    Install();
    EXPECT_FALSE(DeletePortA(nullptr, nullptr, kPort));
    EXPECT_EQ(GetLastError(), ERROR_BUSY);
    EXPECT_FALSE(DeleteMonitorA(nullptr, nullptr, kMonitor));
    EXPECT_EQ(GetLastError(), ERROR_PRINT_MONITOR_IN_USE);
    EXPECT_FALSE(DeletePortA(nullptr, nullptr, "LPT1:"));
    EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PORT);

    HANDLE h = Open("Orvella", PRINTER_ALL_ACCESS);
    ASSERT_TRUE(DeletePrinter(h));
    // The handle is closed before the port is deleted, since an open handle can keep a deleted
    // printer alive.
    ClosePrinter(h);
    ASSERT_TRUE(DeletePortA(nullptr, nullptr, kPort));
    ASSERT_TRUE(DeleteMonitorA(nullptr, "Windows NT x86", kMonitor));
    EXPECT_FALSE(KeyExists(m_monitorKey));
    EXPECT_FALSE(DeleteMonitorA(nullptr, nullptr, kMonitor));
    EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINT_MONITOR);
    // The monitor is already gone, as the call before showed, yet the error is about the
    // environment: that argument is checked before the name is looked up.
    EXPECT_FALSE(DeleteMonitorA(nullptr, "Windows IA64", kMonitor));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ENVIRONMENT);
}

} // namespace
} // namespace orvella::test
