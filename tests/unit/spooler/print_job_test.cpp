// Writing a job: the EMF spool file and the shadow file as the viewer reads
// them, the spool file held while written, the port's command, and jobs
// that end early.
#include "platform/kernel/fd_object.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/last_error.h"
#include "platform/spooler/driver_devmode.h"
#include "platform/spooler/emf_spool_format.h"
#include "platform/spooler/print_job.h"
#include "platform/spooler/spool_paths.h"
#include "tests/support/child_process.h"
#include "tests/unit/spooler/spooler_fixture.h"
#include "tests/unit/spooler/test_emf.h"

#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace orvella::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Copies the four bytes because a field in file data need not be aligned for a direct read. The
// caller must make sure that at + 4 does not pass the end.
DWORD Dword(const std::string& s, size_t at) {
    DWORD v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

const BYTE* Bytes(const std::string& s) {
    return reinterpret_cast<const BYTE*>(s.data());
}

class PrintJobTest : public SpoolerTest {
  protected:
    void SetUp() override { Install(); }

    // A job that is not in the queue gives all bits set, which cannot be mistaken for status 0, a
    // job with nothing to report.
    DWORD JobStatus(DWORD id) {
        std::vector<BYTE> buffer;
        JOB_INFO_2A job = FindJob("Orvella", id, buffer);
        return job.JobId ? job.Status : 0xFFFFFFFF;
    }
};

TEST_F(PrintJobTest, SpoolFileHoldsThePagesAsWindowsWritesThem) {
    // The pages differ from one another, so a page written twice or in the wrong order shows up
    // when the records are compared below.
    std::vector<std::string> pages = {MakeEmf(1), MakeEmf(2, 40), MakeEmf(3)};
    auto job = EmfPrintJob::Start("Orvella", "Report", nullptr);
    ASSERT_TRUE(job) << GetLastError();
    for (const std::string& page : pages)
        ASSERT_TRUE(job->AddPage(Bytes(page), page.size()));
    const DWORD id = job->id();
    ASSERT_TRUE(job->Finish());

    const std::string spl = ReadFile(spool::JobSpoolFile(id));
    EXPECT_EQ(Dword(spl, 0), 0x00010000u);
    const DWORD headerSize = Dword(spl, 4);
    EXPECT_EQ(headerSize % 4, 0u);
    EXPECT_EQ(Dword(spl, 8), 16u);
    // The name is UTF-16: six letters and a terminator make 7 units, or 14 bytes, beginning at the
    // offset 16 read just above. The length is given because the literal holds zero bytes that
    // would otherwise end it after the first letter.
    EXPECT_EQ(spl.substr(16, 14), std::string("R\0e\0p\0o\0r\0t\0\0\0", 14));
    EXPECT_EQ(spool::SpoolDocumentName(Bytes(spl), spl.size()), "Report");

    std::vector<spool::SpoolRecordView> records;
    ASSERT_TRUE(spool::ReadSpoolRecords(Bytes(spl), spl.size(), records));
    std::vector<DWORD> types;
    for (const auto& r : records)
        types.push_back(r.type);
    // 12 is a page's data, 13 the record that closes the page, and 3 the device mode, which is
    // written once, inside the first page.
    EXPECT_EQ(types, (std::vector<DWORD>{12, 3, 13, 12, 13, 12, 13}));
    EXPECT_EQ(records.front().offset, headerSize);
    // A record has 8 bytes of type and size before its data, so this sum is where the last one
    // ends. It must be the end of the file, with nothing left over.
    EXPECT_EQ(records.back().offset + 8 + records.back().size, spl.size());
    size_t page = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].type == EMRI_METAFILE_DATA) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(records[i].data), records[i].size),
                      pages[page++]);
        } else if (records[i].type == EMRI_METAFILE_EXT) {
            std::uint64_t back;
            std::memcpy(&back, records[i].data, 8);
            // The closing record holds the distance back to its page's data. That data is the
            // record just before, except on the first page, where the device mode at index 1
            // stands between: record 2 points to 0, record 4 to 3 and record 6 to 5.
            const auto& data = records[i == 2 ? 0 : i - 1];
            EXPECT_EQ(records[i].offset - back, data.offset);
        }
    }
    // The device mode record is the wide form with the driver's bytes.
    EXPECT_EQ(records[1].size, 220u + 708u);
    std::vector<BYTE> devMode = spool::DevModeFromRecord(records[1]);
    ASSERT_EQ(devMode.size(), 156u + 708u);
    EXPECT_STREQ(reinterpret_cast<const char*>(devMode.data()), "Orvella");
    EXPECT_EQ(devMode, job->devMode());

    const std::string shd = ReadFile(spool::JobShadowFile(id));
    ASSERT_GT(shd.size(), 364u);
    EXPECT_EQ(Dword(shd, 8), id);
    EXPECT_EQ(Dword(shd, 16), 3u);
    // The shadow file repeats the length of the spool file, so it must be brought up to date after
    // the last record is written.
    EXPECT_EQ(Dword(shd, 20), spl.size());
    for (const char* name : {"Orvella", "Report", "NT EMF 1.008"}) {
        std::string wide = spool::WideText(name);
        EXPECT_NE(shd.find(wide), std::string::npos) << name;
    }
    EXPECT_EQ(JobStatus(id) & JOB_STATUS_SPOOLING, 0u);
}

TEST_F(PrintJobTest, ShadowFileCarriesPageOrderAndPagesPerSheet) {
    struct Case {
        bool reverse;
        int pages;
        BYTE order, code;
    };
    // Byte 360 is 1 for reverse order. Byte 364 is a code and not the number of pages: 1, 2, 4, 6,
    // 9 and 16 pages become 0 to 5, so six pages in reverse give 1 and 3.
    const Case cases[] = {{false, 1, 0, 0}, {true, 2, 1, 1},  {false, 4, 0, 2},
                          {true, 6, 1, 3},  {false, 9, 0, 4}, {true, 16, 1, 5}};
    HANDLE h = Open("Orvella", PRINTER_ACCESS_USE);
    DWORD needed = 0;
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterA(h, 2, info.data(), needed, &needed));
    ClosePrinter(h);
    // Points into info, which must therefore stay alive and unchanged through the loop.
    const DEVMODEA* printerMode = reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pDevMode;
    for (const Case& c : cases) {
        // Each case gets a fresh copy with the 708 driver bytes behind the public part, since the
        // layout is written there and the printer's own mode must not carry over a change from the
        // case before.
        std::vector<BYTE> devMode(reinterpret_cast<const BYTE*>(printerMode),
                                  reinterpret_cast<const BYTE*>(printerMode) + 156 + 708);
        ASSERT_TRUE(
            spool::WriteDriverLayout(devMode, {c.reverse, spool::PagesPerSheetCode(c.pages)}));
        auto job =
            EmfPrintJob::Start("Orvella", "Layout", reinterpret_cast<DEVMODEA*>(devMode.data()));
        ASSERT_TRUE(job);
        std::string emf = MakeEmf(1);
        ASSERT_TRUE(job->AddPage(Bytes(emf), emf.size()));
        DWORD id = job->id();
        ASSERT_TRUE(job->Finish());
        std::string shd = ReadFile(spool::JobShadowFile(id));
        ASSERT_GT(shd.size(), 364u);
        EXPECT_EQ(static_cast<BYTE>(shd[360]), c.order) << c.pages;
        EXPECT_EQ(static_cast<BYTE>(shd[364]), c.code) << c.pages;
    }
}

TEST_F(PrintJobTest, SpoolFileCannotBeOpenedForWritingWhileTheJobIsWritten) {
    auto job = EmfPrintJob::Start("Orvella", "Held", nullptr);
    ASSERT_TRUE(job);
    std::string emf = MakeEmf(1);
    ASSERT_TRUE(job->AddPage(Bytes(emf), emf.size()));
    const std::string path = spool::JobSpoolFile(job->id());
    EXPECT_TRUE(fs::exists(spool::JobShadowFile(job->id())));
    EXPECT_EQ(JobStatus(job->id()) & JOB_STATUS_SPOOLING, JOB_STATUS_SPOOLING);

    // The viewer's exclusive open, from another process as it would be.
    auto tryOpen = [&] {
        // The child leaves through _exit, so it does not run the destructor of the job it
        // inherited, which would clean up files the parent is still writing. An exit status keeps
        // 8 bits; ERROR_SHARING_VIOLATION is 32 and fits, and 0 means the open succeeded.
        pid_t pid = fork();
        if (pid == 0) {
            HANDLE f = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
            _exit(f == INVALID_HANDLE_VALUE ? static_cast<int>(GetLastError() & 0xFF) : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WEXITSTATUS(status);
    };
    EXPECT_EQ(tryOpen(), static_cast<int>(ERROR_SHARING_VIOLATION));
    ASSERT_TRUE(job->Finish());
    EXPECT_EQ(tryOpen(), 0);
}

TEST_F(PrintJobTest, PortStartsItsCommandWithItsArgumentsAndNoShell) {
    // A shell would replace $HOME and end the command at the semicolon, so a file with exactly
    // this name shows that none was used. The quotes around it in the arguments keep the space
    // from splitting the name in two.
    const std::string marker = m_root / "started $HOME;";
    ASSERT_TRUE(SetPortCommand(kPort, "/usr/bin/touch", "\"" + marker + "\""));
    DWORD id = Print("Orvella", 2);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(marker); }, 10s));
    EXPECT_EQ(JobStatus(id), JOB_STATUS_PRINTED);
    EXPECT_TRUE(fs::exists(spool::JobSpoolFile(id))); // kept for the port's program
}

TEST_F(PrintJobTest, PortWithoutCommandLeavesTheJobInError) {
    auto job = EmfPrintJob::Start("Orvella", "Nowhere", nullptr);
    std::string emf = MakeEmf(1);
    ASSERT_TRUE(job->AddPage(Bytes(emf), emf.size()));
    DWORD portError = 0;
    // The job itself is complete, so Finish succeeds. The port's failure is reported through the
    // argument and by the job's status, and a caller who looks at the result alone would miss it.
    EXPECT_TRUE(job->Finish(&portError));
    EXPECT_EQ(portError, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(JobStatus(job->id()), JOB_STATUS_ERROR);
}

TEST_F(PrintJobTest, PrinterThatKeepsNoJobsLosesThemAfterThePort) {
    // The attributes leave out PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS, so once the port has taken the
    // job, both its queue entry and its spool file must go. Print still returns the id the job
    // had.
    ASSERT_TRUE(AddTestPrinter("Plain", PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL));
    ASSERT_TRUE(SetPortCommand(kPort, "/bin/true", ""));
    DWORD id = Print("Plain", 1);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(JobIds("Plain").empty());
    EXPECT_FALSE(fs::exists(spool::JobSpoolFile(id)));
}

TEST_F(PrintJobTest, BadPagesAndJobsThatEndEarly) {
    auto job = EmfPrintJob::Start("Orvella", "Early", nullptr);
    ASSERT_TRUE(job);
    std::string emf = MakeEmf(1);
    std::string notEmf = emf;
    // Byte 40 is the first byte of the signature in an EMF header, so the data keeps its length
    // but no longer counts as a metafile.
    notEmf[40] = 'X';
    EXPECT_FALSE(job->AddPage(Bytes(notEmf), notEmf.size()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_FALSE(job->AddPage(Bytes(emf), emf.size() - 1)); // shorter than its nBytes
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    // The id is taken before the reset because the file names can be built from nothing else once
    // the job is gone.
    const DWORD id = job->id();
    // Destroying a job that was never finished has to remove its spool file and its shadow file.
    job.reset(); // never finished
    EXPECT_FALSE(fs::exists(spool::JobSpoolFile(id)));
    EXPECT_FALSE(fs::exists(spool::JobShadowFile(id)));

    // Deleted from the queue while it is written.
    job = EmfPrintJob::Start("Orvella", "Deleted", nullptr);
    ASSERT_TRUE(job->AddPage(Bytes(emf), emf.size()));
    HANDLE h = Open("Orvella", PRINTER_ACCESS_USE);
    // The writer is not told of the deletion. It learns of it at its next call, so both AddPage
    // and Finish must check the queue and report the job as cancelled.
    ASSERT_TRUE(SetJobA(h, job->id(), 0, nullptr, JOB_CONTROL_DELETE));
    ClosePrinter(h);
    EXPECT_FALSE(job->AddPage(Bytes(emf), emf.size()));
    EXPECT_EQ(GetLastError(), ERROR_PRINT_CANCELLED);
    EXPECT_FALSE(job->Finish());
    EXPECT_EQ(GetLastError(), ERROR_PRINT_CANCELLED);
    EXPECT_FALSE(fs::exists(spool::JobSpoolFile(job->id())));

    EXPECT_EQ(EmfPrintJob::Start("Nobody", "x", nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

// A child process writes the job because its end must skip the destructor, which would remove the
// job as in the test above. The exit status tells the parent whether the job could be started at
// all.
TEST_F(PrintJobTest, JobOfAKilledWriterIsReportedInError) {
    pid_t pid = fork();
    if (pid == 0) {
        auto job = EmfPrintJob::Start("Orvella", "Killed", nullptr);
        std::string emf = MakeEmf(1);
        if (job)
            job->AddPage(Bytes(emf), emf.size());
        _exit(job ? 0 : 1); // as if killed: nothing is cleaned up
    }
    int status = 0;
    // The writer must be gone before the queue is read: the status of a job still being written is
    // JOB_STATUS_SPOOLING, and it becomes an error because nobody is left to finish it.
    waitpid(pid, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::vector<DWORD> ids = JobIds("Orvella");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(JobStatus(ids[0]), JOB_STATUS_ERROR);
    // The store stays usable, and the next id is a new one.
    EXPECT_GT(Print("Orvella", 1), ids[0]);
}

} // namespace
} // namespace orvella::test
