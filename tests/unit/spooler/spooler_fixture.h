// A fresh system root with the monitor, its port, the driver and a printer
// installed the way setup installs them, for the spooler's tests.
#pragma once

#include "platform/spooler/winspool.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvella::test {

inline constexpr char kMonitor[] = "Tollvane";
inline constexpr char kPort[] = "Tollvane1:";
inline constexpr char kDriver[] = "Orvella";
inline constexpr DWORD kKeepAttributes = 0x141;

// The built program folder's file.
std::string ProgramFile(const std::string& name);
// Copies the monitor module into the system folder and adds the monitor.
bool AddTestMonitor();
// Copies the driver files into the driver folder and adds the driver.
bool AddTestDriver();
// A printer on the monitor's first port, with the driver's device mode.
bool AddTestPrinter(const std::string& name, DWORD attributes);
// Sets the port's "Command" and "Arguments" values.
bool SetPortCommand(const std::string& port, const std::string& command,
                    const std::string& arguments);

// The printer's jobs at level 2, packed into buffer; empty when they
// cannot be listed.
std::vector<JOB_INFO_2A> ListJobs(const std::string& printer, std::vector<BYTE>& buffer);
// One of them; JobId 0 when it is not listed.
JOB_INFO_2A FindJob(const std::string& printer, DWORD id, std::vector<BYTE>& buffer);

class SpoolerTest : public ::testing::Test {
  protected:
    // Monitor, port, driver and the printer "Orvella" that keeps its jobs.
    void Install(DWORD attributes = kKeepAttributes);
    HANDLE Open(const std::string& printer, DWORD access);
    std::vector<DWORD> JobIds(const std::string& printer);
    // A finished job of that many pages; 0 when it could not be printed.
    DWORD Print(const std::string& printer, int pages);

    TempRoot m_root;
};

} // namespace orvella::test
