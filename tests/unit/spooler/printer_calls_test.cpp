// Printers and their queues: open, level-2 information with two-call sizing,
// jobs, purge, cancel and delete, access rights, settings and the default.
#include "platform/kernel/last_error.h"
#include "platform/spooler/spool_paths.h"
#include "tests/unit/spooler/spooler_fixture.h"

#include <cstring>
#include <filesystem>

namespace orvella::test {
namespace {

namespace fs = std::filesystem;

class PrinterCallsTest : public SpoolerTest {};

// The handle starts as a nonzero value, so the last check passes only if the failed open itself
// set it to null.
TEST_F(PrinterCallsTest, UnknownPrinterIsAnInvalidName) {
    HANDLE h = reinterpret_cast<HANDLE>(1);
    EXPECT_FALSE(OpenPrinterA("Orvella", &h, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(h, nullptr);
}

TEST_F(PrinterCallsTest, LevelTwoInformationNeedsTwoCalls) {
    Install();
    HANDLE h = Open("orvella", PRINTER_ACCESS_USE); // names without regard to case
    ASSERT_TRUE(h);
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterA(h, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    ASSERT_GT(needed, sizeof(PRINTER_INFO_2A));
    std::vector<BYTE> buffer(needed);
    DWORD again = 0;
    // One byte short of the reported size has to fail just as no buffer does. Together with the
    // next call this pins the size down as exact, neither an underestimate nor a rounded-up guess.
    EXPECT_FALSE(GetPrinterA(h, 2, buffer.data(), needed - 1, &again));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    ASSERT_TRUE(GetPrinterA(h, 2, buffer.data(), needed, &again));
    EXPECT_EQ(again, needed);

    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    EXPECT_STREQ(info->pPrinterName, "Orvella");
    EXPECT_STREQ(info->pPortName, kPort);
    EXPECT_STREQ(info->pDriverName, kDriver);
    EXPECT_STREQ(info->pPrintProcessor, "WinPrint");
    EXPECT_STREQ(info->pDatatype, "NT EMF 1.008");
    EXPECT_EQ(info->Attributes, kKeepAttributes);
    EXPECT_EQ(info->cJobs, 0u);
    // AddTestPrinter leaves pDevMode null, so the device mode read back here was filled in when
    // the printer was added and not handed over by the caller.
    ASSERT_NE(info->pDevMode, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(info->pDevMode->dmDeviceName), "Orvella");
    EXPECT_EQ(info->pDevMode->dmDriverExtra, 708);
    // Everything pointed to lies inside the caller's buffer.
    const BYTE* end = buffer.data() + needed;
    // The range is half open, so a pointer equal to end fails, and so does a null one. That
    // matters for pParameters, which AddTestPrinter never sets: an unset text must still come back
    // as a string inside the buffer.
    for (const void* p :
         {static_cast<const void*>(info->pPrinterName), static_cast<const void*>(info->pDevMode),
          static_cast<const void*>(info->pParameters)})
        EXPECT_TRUE(p >= buffer.data() && p < end);
    // The buffer is large enough for level 2, so the failure can only concern the level asked for.
    EXPECT_FALSE(GetPrinterA(h, 1, buffer.data(), needed, &again));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    ClosePrinter(h);
}

TEST_F(PrinterCallsTest, JobsAreListedInQueueOrderWithWindows) {
    Install();
    std::vector<DWORD> printed;
    // Job number i gets i + 1 pages, which makes the page count equal to the one-based queue
    // position. The TotalPages check at the end of the test relies on this.
    for (int i = 0; i < 4; ++i)
        printed.push_back(Print("Orvella", i + 1));
    HANDLE h = Open("Orvella", PRINTER_ACCESS_USE);
    EXPECT_EQ(JobIds("Orvella"), printed);

    struct Window {
        DWORD first, count;
        std::vector<DWORD> ids;
    };
    // With four jobs queued, {1, 10} runs past the end and yields the three that remain, {4, 1}
    // starts just behind the last job, and {0, 0} asks for nothing. The last two must succeed with
    // no jobs and not report an error.
    const Window windows[] = {
        {0, 2, {printed[0], printed[1]}},
        {1, 10, {printed[1], printed[2], printed[3]}},
        {3, 1, {printed[3]}},
        {4, 1, {}},
        {0, 0, {}},
    };
    for (const Window& w : windows) {
        // Starting returned at 7, a count that no window expects, shows up a call that leaves it
        // unwritten when there is nothing to list.
        DWORD needed = 0, returned = 7;
        // This call is made for the size alone. Its result is not checked, since the table also
        // holds windows that contain no jobs.
        EnumJobsA(h, w.first, w.count, 2, nullptr, 0, &needed, &returned);
        // The eight spare bytes keep data() pointing at real storage even if needed is 0. The call
        // is still told needed, so the spare room cannot hide a size that is too small.
        std::vector<BYTE> buffer(needed + 8);
        ASSERT_TRUE(EnumJobsA(h, w.first, w.count, 2, buffer.data(), needed, &needed, &returned));
        ASSERT_EQ(returned, w.ids.size()) << w.first << "," << w.count;
        auto* jobs = reinterpret_cast<JOB_INFO_2A*>(buffer.data());
        for (DWORD i = 0; i < returned; ++i) {
            EXPECT_EQ(jobs[i].JobId, w.ids[i]);
            // Position counts from one over the whole queue, not within the window: for {1, 10}
            // the first entry has i = 0 and so position 1 + 0 + 1 = 2.
            EXPECT_EQ(jobs[i].Position, w.first + i + 1);
            EXPECT_STREQ(jobs[i].pDocument, "test document");
            EXPECT_STREQ(jobs[i].pPrinterName, "Orvella");
            EXPECT_EQ(jobs[i].TotalPages, static_cast<DWORD>(jobs[i].Position));
        }
    }
    ClosePrinter(h);
}

TEST_F(PrinterCallsTest, PurgeNeedsAdministerAndDeletesJobsWithTheirFiles) {
    Install();
    DWORD a = Print("Orvella", 1), b = Print("Orvella", 2);
    ASSERT_TRUE(fs::exists(spool::JobSpoolFile(a)));
    ASSERT_TRUE(fs::exists(spool::JobShadowFile(b)));

    HANDLE use = Open("Orvella", PRINTER_ACCESS_USE);
    EXPECT_FALSE(SetPrinterA(use, 0, nullptr, PRINTER_CONTROL_PURGE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // A refused purge must not have removed anything before the rights were checked.
    EXPECT_EQ(JobIds("Orvella").size(), 2u);

    HANDLE all = Open("Orvella", PRINTER_ALL_ACCESS);
    EXPECT_TRUE(SetPrinterA(all, 0, nullptr, PRINTER_CONTROL_PURGE));
    EXPECT_TRUE(JobIds("Orvella").empty());
    // Both files of both jobs have to go. The checks before the purge looked at one file of each,
    // which shows that the files had been there to delete.
    for (DWORD id : {a, b}) {
        EXPECT_FALSE(fs::exists(spool::JobSpoolFile(id)));
        EXPECT_FALSE(fs::exists(spool::JobShadowFile(id)));
    }
    // This handle has full access, so the error concerns the unknown command and not missing
    // rights.
    EXPECT_FALSE(SetPrinterA(all, 0, nullptr, 7));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_COMMAND);
    ClosePrinter(use);
    ClosePrinter(all);
}

TEST_F(PrinterCallsTest, CancelAndDeleteTakeOneJobAndIdsAreNeverReused) {
    Install();
    DWORD a = Print("Orvella", 1), b = Print("Orvella", 1);
    HANDLE h = Open("Orvella", PRINTER_ACCESS_USE);
    // Access for use is enough to cancel or delete these jobs, unlike purging the printer, which
    // needs administer rights.
    EXPECT_TRUE(SetJobA(h, a, 0, nullptr, JOB_CONTROL_CANCEL));
    EXPECT_TRUE(SetJobA(h, b, 0, nullptr, JOB_CONTROL_DELETE));
    EXPECT_FALSE(fs::exists(spool::JobSpoolFile(a)));
    // The job is already gone, so its id now counts as a bad parameter. Deleting twice is reported
    // as an error, not quietly accepted.
    EXPECT_FALSE(SetJobA(h, b, 0, nullptr, JOB_CONTROL_DELETE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(JobIds("Orvella").empty());

    // The queue is empty at this point, so an id worked out from the jobs still listed would start
    // over. A larger id than b shows that the next number is kept apart from the jobs.
    DWORD c = Print("Orvella", 1);
    EXPECT_GT(c, b);
    EXPECT_EQ(fs::path(spool::JobSpoolFile(c)).filename().string().size(), 9u); // "NNNNN.SPL"
    EXPECT_FALSE(SetJobA(h, c, 0, nullptr, 1)); // pause: not offered
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ClosePrinter(h);
}

TEST_F(PrinterCallsTest, AddPrinterChecksWhatItNames) {
    Install();
    struct Case {
        const char* name;
        const char* port;
        const char* driver;
        const char* processor;
        const char* datatype;
        DWORD error;
    };
    // The row for the existing name is valid in all other fields, and the rows after it each have
    // one wrong field, so the expected error points at a single check. A comma and an empty text
    // are both refused as printer names.
    const Case cases[] = {
        {"Orvella", kPort, kDriver, "WinPrint", "RAW", ERROR_PRINTER_ALREADY_EXISTS},
        {"Other", "LPT9:", kDriver, "WinPrint", "RAW", ERROR_UNKNOWN_PORT},
        {"Other", kPort, "No driver", "WinPrint", "RAW", ERROR_UNKNOWN_PRINTER_DRIVER},
        {"Other", kPort, kDriver, "Elsewhere", "RAW", ERROR_UNKNOWN_PRINTPROCESSOR},
        {"Other", kPort, kDriver, "WinPrint", "XPS", ERROR_INVALID_DATATYPE},
        {"A,B", kPort, kDriver, "WinPrint", "RAW", ERROR_INVALID_PRINTER_NAME},
        {"", kPort, kDriver, "WinPrint", "RAW", ERROR_INVALID_PRINTER_NAME},
    };
    for (const Case& c : cases) {
        // A zeroed structure for each case leaves the fields not set below null, and nothing
        // carries over from the case before.
        PRINTER_INFO_2A info{};
        info.pPrinterName = const_cast<LPSTR>(c.name);
        info.pPortName = const_cast<LPSTR>(c.port);
        info.pDriverName = const_cast<LPSTR>(c.driver);
        info.pPrintProcessor = const_cast<LPSTR>(c.processor);
        info.pDatatype = const_cast<LPSTR>(c.datatype);
        EXPECT_EQ(AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info)), nullptr) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name << " " << c.port << " " << c.driver;
    }
    // Another machine's name is refused on its own account: the information pointer is null, yet
    // the expected error is the one for the name.
    EXPECT_EQ(AddPrinterA("\\\\elsewhere", 2, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(PrinterCallsTest, SettingsChangeKeepsTheNameAndNeedsAdminister) {
    Install();
    HANDLE all = Open("Orvella", PRINTER_ALL_ACCESS);
    // Apart from the attributes and the comment the fields stay null or zero, the printer name
    // among them. A null text means "leave as it is", which the port check at the end confirms.
    PRINTER_INFO_2A info{};
    info.Attributes = PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL; // no longer keeps jobs
    info.pComment = const_cast<LPSTR>("moved");
    ASSERT_TRUE(SetPrinterA(all, 2, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();

    // The same structure that was just accepted is sent again, so access is the only difference.
    // This handle then reads the settings back, which shows that the change belongs to the printer
    // and not to the handle that made it.
    HANDLE use = Open("Orvella", PRINTER_ACCESS_USE);
    EXPECT_FALSE(SetPrinterA(use, 2, reinterpret_cast<LPBYTE>(&info), 0));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    DWORD needed = 0;
    GetPrinterA(use, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(GetPrinterA(use, 2, buffer.data(), needed, &needed));
    auto* got = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    EXPECT_EQ(got->Attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS, 0u);
    EXPECT_STREQ(got->pComment, "moved");
    EXPECT_STREQ(got->pPortName, kPort); // NULL fields stay
    ClosePrinter(use);
    ClosePrinter(all);
}

TEST_F(PrinterCallsTest, PrintersAreEnumeratedAndDeletedWithTheirJobs) {
    Install();
    ASSERT_TRUE(AddTestPrinter("Second", kKeepAttributes));
    DWORD job = Print("Second", 1);
    DWORD needed = 0, returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(
        EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned));
    ASSERT_EQ(returned, 2u);
    auto* printers = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    // The printers are expected in the order they were added: Install made "Orvella" first, so
    // "Second" stands at index 1.
    EXPECT_STREQ(printers[1].pPrinterName, "Second");
    EXPECT_EQ(printers[1].cJobs, 1u);

    // This handle is kept open across the deletion on purpose, because the call after it needs a
    // handle whose printer has gone.
    HANDLE use = Open("Second", PRINTER_ACCESS_USE);
    EXPECT_FALSE(DeletePrinter(use));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE all = Open("Second", PRINTER_ALL_ACCESS);
    EXPECT_TRUE(DeletePrinter(all));
    EXPECT_FALSE(fs::exists(spool::JobSpoolFile(job)));
    // A handle of a deleted printer fails its calls.
    EXPECT_FALSE(GetPrinterA(use, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    // Deleting the printer does not close its handles. Both still need ClosePrinter, and closing
    // one of them a second time fails as an invalid handle.
    ClosePrinter(use);
    ClosePrinter(all);
    EXPECT_FALSE(ClosePrinter(all));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(PrinterCallsTest, DefaultPrinter) {
    Install();
    char name[64];
    DWORD size = sizeof name;
    // Installing a printer does not make it the default, so there is none to report yet.
    EXPECT_FALSE(GetDefaultPrinterA(name, &size));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetDefaultPrinterA("Nobody"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    ASSERT_TRUE(SetDefaultPrinterA("ORVELLA"));
    // The size is the buffer's capacity on the way in and the length needed on the way out. Three
    // bytes cannot hold "Orvella", and the answer is 8: seven letters and the terminating zero.
    size = 3;
    EXPECT_FALSE(GetDefaultPrinterA(name, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, 8u);
    // The size still holds the 8 just returned, so an exact fit must be enough. The name comes
    // back as the printer was installed, not in the capitals used to set it.
    ASSERT_TRUE(GetDefaultPrinterA(name, &size));
    EXPECT_STREQ(name, "Orvella");
}

} // namespace
} // namespace orvella::test
