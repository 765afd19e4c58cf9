/*
 * Sets up the printing system that the spooler tests run against, through the same calls a program
 * would use. Module files are first copied from the built program folder into the system and
 * driver folders, then registered by name or path; the monitor brings the port, and port and
 * driver together carry the printer. Printing builds small metafiles page by page and gives back
 * the job's id, and the listing helpers read the queue again through a handle of their own.
 * Failures come back as false, 0 or an empty result, so that each test decides what they mean.
 */
#include "tests/unit/spooler/spooler_fixture.h"

#include "platform/registry/registry.h"
#include "platform/spooler/print_job.h"
#include "platform/spooler/spool_paths.h"
#include "tests/unit/spooler/test_emf.h"

#include <filesystem>

namespace orvella::test {
namespace {

// The error from creating the folders is not looked at, because the copy then fails too and
// returns false. Passing ec keeps both calls from throwing.
bool Copy(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(to).parent_path(), ec);
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                      ec);
}

} // namespace

std::string ProgramFile(const std::string& name) {
    return std::string(ORVELLA_PROGRAM_DIR) + "/" + name;
}

bool AddTestMonitor() {
    if (!Copy(ProgramFile("gannox.dll"), spool::SystemFolder() + "/gannox.dll"))
        return false;
    // The module is given by its bare file name, without a folder, so it has to be in the system
    // folder before this call.
    MONITOR_INFO_2A info{const_cast<LPSTR>(kMonitor), const_cast<LPSTR>("Windows NT x86"),
                         const_cast<LPSTR>("gannox.dll")};
    return AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

bool AddTestDriver() {
    const std::string folder = spool::DriverFolder() + "/";
    // The chain stops at the first copy that fails. The last two files go into the subfolder "3",
    // the same number as the version in the driver information below.
    bool copied = Copy(ProgramFile("winxp/unidrv.dll"), folder + "unidrv.dll") &&
                  Copy(ProgramFile("winxp/unidrvui.dll"), folder + "unidrvui.dll") &&
                  Copy(ProgramFile("winxp/emf.gpd"), folder + "emf.gpd") &&
                  Copy(ProgramFile("UNIRES.DLL"), folder + "3/UNIRES.DLL") &&
                  Copy(ProgramFile("STDNAMES.GPD"), folder + "3/STDNAMES.GPD");
    if (!copied)
        return false;
    // These are named, writable strings because the structure keeps bare pointers into them, so
    // they must live until the call returns.
    std::string driverPath = folder + "unidrv.dll", dataFile = folder + "emf.gpd",
                configFile = folder + "unidrvui.dll";
    DRIVER_INFO_2A info{3,
                        const_cast<LPSTR>(kDriver),
                        const_cast<LPSTR>("Windows NT x86"),
                        driverPath.data(),
                        dataFile.data(),
                        configFile.data()};
    return AddPrinterDriverA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

bool AddTestPrinter(const std::string& name, DWORD attributes) {
    // What is not set below stays null or zero, including the device mode.
    PRINTER_INFO_2A info{};
    std::string printer = name;
    info.pPrinterName = printer.data();
    info.pPortName = const_cast<LPSTR>(kPort);
    info.pDriverName = const_cast<LPSTR>(kDriver);
    info.pPrintProcessor = const_cast<LPSTR>("WinPrint");
    info.pDatatype = const_cast<LPSTR>("NT EMF 1.008");
    info.Attributes = attributes;
    info.Priority = 1;
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    // A null handle gives false without a call to ClosePrinter. The handle is not needed any more,
    // since tests open the printer with the access they want.
    return h && ClosePrinter(h);
}

bool SetPortCommand(const std::string& port, const std::string& command,
                    const std::string& arguments) {
    HKEY key = nullptr;
    std::string path =
        std::string("System\\CurrentControlSet\\control\\Print\\Monitors\\Tollvane\\Ports\\") +
        port;
    // This opens the key but does not create it, so the port must have been added before. The
    // monitor's name is spelled out in the path and has to stay the same as kMonitor.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != 0)
        return false;
    // The sizes count the terminating zero, as REG_SZ data should. Arguments are written only if
    // the command was, and the key is closed in either case.
    bool ok =
        RegSetValueExA(key, "Command", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>(command.size() + 1)) == 0 &&
        RegSetValueExA(key, "Arguments", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(arguments.c_str()),
                       static_cast<DWORD>(arguments.size() + 1)) == 0;
    RegCloseKey(key);
    return ok;
}

// Order matters: the port belongs to the monitor, and AddPrinterA refuses a port or driver it does
// not know. A failed ASSERT_TRUE leaves this method alone, so a test that calls it still runs on
// after the failure.
void SpoolerTest::Install(DWORD attributes) {
    ASSERT_TRUE(AddTestMonitor()) << GetLastError();
    ASSERT_TRUE(AddPortA(nullptr, nullptr, kMonitor)) << GetLastError();
    ASSERT_TRUE(AddTestDriver()) << GetLastError();
    ASSERT_TRUE(AddTestPrinter("Orvella", attributes)) << GetLastError();
}

// EXPECT_TRUE is used because the fatal form cannot stand in a function that returns a value. On
// failure the caller gets a null handle.
HANDLE SpoolerTest::Open(const std::string& printer, DWORD access) {
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, access};
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterA(printer.c_str(), &h, &defaults)) << GetLastError();
    return h;
}

// The entries returned are shallow copies whose texts still point into buffer. The caller must
// keep buffer alive and unchanged for as long as it reads them.
std::vector<JOB_INFO_2A> ListJobs(const std::string& printer, std::vector<BYTE>& buffer) {
    HANDLE h = nullptr;
    if (!OpenPrinterA(printer.c_str(), &h, nullptr))
        return {};
    DWORD needed = 0, count = 0;
    EnumJobsA(h, 0, 0xFFFFFFFF, 2, nullptr, 0, &needed, &count);
    // The extra byte keeps the vector from being empty when no jobs are queued, so data() is still
    // a usable pointer.
    buffer.assign(needed + 1, 0);
    BOOL ok = EnumJobsA(h, 0, 0xFFFFFFFF, 2, buffer.data(), needed, &needed, &count);
    ClosePrinter(h);
    auto* jobs = reinterpret_cast<JOB_INFO_2A*>(buffer.data());
    return ok ? std::vector<JOB_INFO_2A>(jobs, jobs + count) : std::vector<JOB_INFO_2A>();
}

// The texts of the job found point into buffer as well, so the same lifetime rule holds. With no
// match they are null.
JOB_INFO_2A FindJob(const std::string& printer, DWORD id, std::vector<BYTE>& buffer) {
    for (const JOB_INFO_2A& job : ListJobs(printer, buffer))
        if (job.JobId == id)
            return job;
    return JOB_INFO_2A{};
}

// Ids are plain numbers, so the local buffer can be dropped here without leaving anything
// dangling.
std::vector<DWORD> SpoolerTest::JobIds(const std::string& printer) {
    std::vector<BYTE> buffer;
    std::vector<DWORD> ids;
    for (const JOB_INFO_2A& job : ListJobs(printer, buffer))
        ids.push_back(job.JobId);
    return ids;
}

DWORD SpoolerTest::Print(const std::string& printer, int pages) {
    auto job = EmfPrintJob::Start(printer, "test document", nullptr);
    if (!job)
        return 0;
    // The page index becomes the tag inside the metafile, so the pages of one job differ from each
    // other.
    for (int i = 0; i < pages; ++i) {
        std::string emf = MakeEmf(static_cast<unsigned>(i));
        if (!job->AddPage(reinterpret_cast<const BYTE*>(emf.data()), emf.size()))
            return 0;
    }
    DWORD id = job->id();
    return job->Finish() ? id : 0;
}

} // namespace orvella::test
