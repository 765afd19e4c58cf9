// The viewer's side of the printer: listing and deleting its jobs, the scan
// of the spool folder and the job filter, waiting for a spool file that is
// still written, and the Windows 95/98/Me path.
#include "platform/kernel/system_info.h"
#include "platform/spooler/driver_devmode.h"
#include "platform/spooler/print_job.h"
#include "platform/spooler/spool_paths.h"
#include "platform/user/message_box_recorder.h"
#include "tests/integration/printer/setup_folder_copy.h"
#include "tests/unit/spooler/spooler_fixture.h"
#include "tests/unit/spooler/test_emf.h"
#include "viewer/core/settings_location.h"
#include "viewer/spool/print_jobs.h"
#include "viewer/spool/spool_scan.h"

#include <chrono>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace orvella::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Calls the viewer's intake functions directly in the test process, with message boxes recorded
// instead of shown. A test that needs the printer calls Install() first, since the job helpers
// below open "Orvella".
class SpoolIntakeTest : public SpoolerTest {
  protected:
    std::string Work() {
        fs::create_directories(m_root / "work");
        return m_root / "work";
    }
    // A job started with the printer's device mode, laid out as asked.
    std::unique_ptr<EmfPrintJob> StartWith(bool reverse, int perSheet) {
        HANDLE h = Open("Orvella", PRINTER_ACCESS_USE);
        DWORD needed = 0;
        GetPrinterA(h, 2, nullptr, 0, &needed);
        std::vector<BYTE> info(needed);
        GetPrinterA(h, 2, info.data(), needed, &needed);
        ClosePrinter(h);
        const auto* dm = reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pDevMode;
        // Copies 156 + 708 = 864 bytes into a vector of its own, so the layout is written to the
        // copy and not to the printer information it came from.
        std::vector<BYTE> devMode(reinterpret_cast<const BYTE*>(dm),
                                  reinterpret_cast<const BYTE*>(dm) + 156 + 708);
        spool::WriteDriverLayout(devMode, {reverse, spool::PagesPerSheetCode(perSheet)});
        return EmfPrintJob::Start("Orvella", "doc", reinterpret_cast<DEVMODEA*>(devMode.data()));
    }
    // A finished job of that many pages, laid out as asked.
    DWORD PrintWith(int pages, bool reverse, int perSheet) {
        auto job = StartWith(reverse, perSheet);
        for (int i = 0; i < pages; ++i) {
            std::string emf = MakeEmf(static_cast<unsigned>(i));
            job->AddPage(reinterpret_cast<const BYTE*>(emf.data()), emf.size());
        }
        // The number is taken before Finish() ends the job. A return of 0 stands for a job that
        // could not be finished.
        DWORD id = job->id();
        return job->Finish() ? id : 0;
    }
    // Built from the base class's m_root, which exists by then. The intake deletes files in the
    // temporary folder, so TMP must point here before any test body runs.
    PrivateTempFolder m_temp{m_root / "tmp"};
    MessageBoxRecorder m_boxes;
};

TEST_F(SpoolIntakeTest, PrinterNotInstalled) {
    // The list starts with a stale entry to show that it is emptied even when the call fails.
    std::vector<DWORD> jobs{99};
    int keep = 7;
    EXPECT_FALSE(GetAllPrinterJobs(jobs, &keep));
    EXPECT_TRUE(jobs.empty());
    ASSERT_EQ(m_boxes.calls().size(), 1u);
    // 1801 is the Windows code ERROR_INVALID_PRINTER_NAME.
    EXPECT_EQ(m_boxes.calls()[0].text,
              "GetAllPrinterJobs:OpenPrinter(\"Orvella\") failed, GetLastError() = 1801");
    EXPECT_EQ(m_boxes.calls()[0].type, MB_ICONINFORMATION);
    EXPECT_FALSE(DeletePrinterJobs("Orvella"));
    EXPECT_EQ(m_boxes.calls().size(), 1u); // quiet at exit

    std::vector<std::string> files{"00001.SPL", "00002.SPL"};
    EXPECT_EQ(CheckAllSPLFiles(files), 0);
    // The count goes from 1 to 3 because CheckAllSPLFiles calls GetAllPrinterJobs, which shows its
    // own box before the caller adds a second.
    ASSERT_EQ(m_boxes.calls().size(), 3u);
    EXPECT_EQ(m_boxes.calls()[2].text,
              "CheckAllSPLFiles:GetAllPrinterJobs failed, File number = 2");
}

// Another program drives the viewer in auto-save mode: a box would stop it.
TEST_F(SpoolIntakeTest, AutoSaveModeKeepsTheIntakeSilent) {
    const std::string settings = m_root / "option.ini";
    WriteFile(settings, "[AutoSave]\nIsAutoSave=1\n");
    // The path is a global that later tests in this process would also see, so it is put back at
    // the end. The checks in between are EXPECT, not ASSERT, so a failing one cannot skip that
    // step.
    const std::string saved = g_szOptionIniPath;
    std::snprintf(g_szOptionIniPath, sizeof g_szOptionIniPath, "%s", settings.c_str());
    std::vector<DWORD> jobs;
    int keep = 0;
    EXPECT_FALSE(GetAllPrinterJobs(jobs, &keep));
    std::vector<std::string> files{"00001.SPL"};
    EXPECT_EQ(CheckAllSPLFiles(files), 0);
    EXPECT_TRUE(m_boxes.calls().empty());
    std::snprintf(g_szOptionIniPath, sizeof g_szOptionIniPath, "%s", saved.c_str());
}

TEST_F(SpoolIntakeTest, JobsAreListedWithTheKeepFlagAndDeletedAtExit) {
    Install();
    std::vector<DWORD> jobs;
    int keep = 0;
    ASSERT_TRUE(GetAllPrinterJobs(jobs, &keep));
    EXPECT_TRUE(jobs.empty());
    // The flag comes back as the attribute bit itself, 0x100, and not as 1, so compare it with
    // zero.
    EXPECT_EQ(keep, 0x100);
    DWORD a = Print("Orvella", 1), b = Print("Orvella", 2);
    ASSERT_TRUE(GetAllPrinterJobs(jobs, &keep));
    EXPECT_EQ(jobs, (std::vector<DWORD>{a, b}));

    // The jobs of "Orvella" go although another name is passed: the argument does not choose the
    // printer.
    ASSERT_TRUE(DeletePrinterJobs("any name"));
    ASSERT_TRUE(GetAllPrinterJobs(jobs, &keep));
    EXPECT_TRUE(jobs.empty());
    EXPECT_FALSE(fs::exists(spool::JobShadowFile(b)));

    HANDLE h = Open("Orvella", PRINTER_ALL_ACCESS);
    PRINTER_INFO_2A info{};
    // Sets the attributes without the 0x100 bit, so the next listing must report the flag as 0.
    info.Attributes = PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL;
    ASSERT_TRUE(SetPrinterA(h, 2, reinterpret_cast<LPBYTE>(&info), 0));
    ClosePrinter(h);
    ASSERT_TRUE(GetAllPrinterJobs(jobs, &keep));
    EXPECT_EQ(keep, 0);
    EXPECT_TRUE(m_boxes.calls().empty());
}

TEST_F(SpoolIntakeTest, JobNumbersOfFileNames) {
    struct Case {
        const char* path;
        BOOL ours;
    };
    const std::vector<DWORD> jobs{12, 1166};
    // The number is read from the digits in the file name, without its folder, and compared as a
    // whole: FP01166 gives 1166, x12y gives 12, but 120 is not 12 and the 9 in "/9/abc.SPL" does
    // not count. Twenty nines are too large for 64 bits and must match no job.
    const Case cases[] = {{"/s/00012.SPL", TRUE}, {"/s/FP01166.SPL", TRUE},
                          {"/s/x12y.SPL", TRUE},  {"/s/00013.SPL", FALSE},
                          {"/s/abc.SPL", FALSE},  {"/9/abc.SPL", FALSE},
                          {"/s/120.SPL", FALSE},  {"/s/99999999999999999999.SPL", FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(IsFileOfJob(c.path, jobs), c.ours) << c.path;

    // A page file is named by the spool file's stem and a four digit page number, so
    // FP011660003.emf belongs to FP01166. Letter case is ignored. An empty stem would be the start
    // of every name and has to be refused.
    const std::vector<std::string> pages{"/w/000120000.emf", "/w/FP011660003.emf"};
    EXPECT_TRUE(IsSpoolFileLoaded("00012", pages));
    EXPECT_TRUE(IsSpoolFileLoaded("fp01166", pages));
    EXPECT_FALSE(IsSpoolFileLoaded("00013", pages));
    EXPECT_FALSE(IsSpoolFileLoaded("", pages));
}

TEST_F(SpoolIntakeTest, FilterTakesTheJobsFilesOrElseThoseOfThisPrinter) {
    Install();
    DWORD a = Print("Orvella", 1), b = Print("Orvella", 1);
    const std::string folder = spool::SpoolFolder() + "/";
    WriteFile(folder + "NODIGIT.SPL", "x");
    WriteFile(folder + "77777.SPL", "x");
    // Between the two real jobs stand a name with no number and a number that no job has. The
    // filter removes both from the caller's list, keeps the order and returns the count left.
    std::vector<std::string> files{spool::JobSpoolFile(a), folder + "NODIGIT.SPL",
                                   folder + "77777.SPL", spool::JobSpoolFile(b)};
    std::vector<std::string> listed = files;
    EXPECT_EQ(CheckAllSPLFiles(listed), 2);
    EXPECT_EQ(listed, (std::vector<std::string>{spool::JobSpoolFile(a), spool::JobSpoolFile(b)}));

    // With no job listed the shadow file decides: it must name "Orvella".
    ASSERT_TRUE(DeletePrinterJobs("Orvella"));
    // Builds 64 zero bytes, then the name with two bytes per character and a two byte end. For
    // "Orvella" that is 64 + 14 + 2 = 80 bytes.
    auto shadowNaming = [](const std::string& printer) {
        std::string shd(64, '\0');
        for (char c : printer)
            shd += std::string{c, '\0'};
        return shd + std::string(2, '\0');
    };
    // "NotOrvella" ends in the printer's name, so a plain search for the text would accept it. The
    // whole name has to match.
    const std::vector<std::pair<std::string, std::string>> shadows = {
        {"44444", shadowNaming("Orvella")},
        {"55555", shadowNaming("Other")},
        {"55556", shadowNaming("NotOrvella")},
    };
    for (const auto& [stem, shd] : shadows) {
        WriteFile(folder + stem + ".SPL", "x");
        WriteFile(folder + stem + ".SHD", shd);
    }
    WriteFile(folder + "66666.SPL", "x"); // no shadow file at all
    listed = {folder + "44444.SPL", folder + "55555.SPL", folder + "55556.SPL",
              folder + "66666.SPL", folder + "NODIGIT.SPL"};
    EXPECT_EQ(CheckAllSPLFiles(listed), 1);
    EXPECT_EQ(listed, std::vector<std::string>{folder + "44444.SPL"});
    EXPECT_TRUE(m_boxes.calls().empty());
}

TEST_F(SpoolIntakeTest, TwoPendingJobsAreSplitAndTheNewerOnesLayoutApplies) {
    Install();
    DWORD older = PrintWith(2, false, 1);
    DWORD newer = PrintWith(3, true, 4);
    std::error_code ec;
    // Sets the write times an hour apart, as two files written moments apart could otherwise tie
    // and leave it open which is newer.
    fs::last_write_time(spool::JobSpoolFile(older),
                        fs::last_write_time(spool::JobSpoolFile(newer)) - std::chrono::hours(1));
    WriteFile(Work() + "/old0000.emf", "from the last run");
    WriteFile(Work() + "/empty.emf", "");
    std::vector<std::string> pages;
    // Neither 9 is an expected result, so an output left unset would be noticed.
    int reverse = 9, perSheet = 9;
    // The result counts spool files, not pages: 2 files here give 2 + 3 = 5 pages.
    EXPECT_EQ(ExtractSpoolFiles(TRUE, Work(), pages, &reverse, &perSheet), 2);
    char older5[16], newer5[16];
    std::snprintf(older5, sizeof older5, "%05u", older);
    std::snprintf(newer5, sizeof newer5, "%05u", newer);
    ASSERT_EQ(pages.size(), 5u);
    // The stem is the job number in five digits, followed by the page from 0000: job 1 starts with
    // 000010000.emf. Index 4 is the newer job's third page, after the older job's two.
    EXPECT_EQ(pages[0], Work() + "/" + older5 + "0000.emf");
    EXPECT_EQ(pages[4], Work() + "/" + newer5 + "0002.emf");
    EXPECT_EQ(reverse, 1);
    EXPECT_EQ(perSheet, 4);
    EXPECT_FALSE(fs::exists(Work() + "/old0000.emf"));
    EXPECT_TRUE(fs::exists(Work() + "/empty.emf")); // empty files are never listed
    EXPECT_FALSE(fs::exists(spool::JobSpoolFile(older)));

    // Split and deleted: a later intake finds nothing new.
    std::vector<std::string> again;
    EXPECT_EQ(ExtractSpoolFiles(FALSE, Work(), again, &reverse, &perSheet), 0);
    EXPECT_TRUE(again.empty());
    EXPECT_TRUE(m_boxes.calls().empty());
}

TEST_F(SpoolIntakeTest, SpoolFileStillWrittenIsLeftUntilItsJobIsComplete) {
    Install();
    const DWORD done = PrintWith(1, false, 2);
    // Makes the finished job the older one. The unfinished job is then the newest, and its layout
    // must still not be used.
    fs::last_write_time(spool::JobSpoolFile(done),
                        fs::last_write_time(spool::JobSpoolFile(done)) - std::chrono::hours(1));
    // Made before the fork so that both processes hold the ends. One pipe brings the job number to
    // the test, the other tells the writer to go on.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t writer = fork();
    if (writer == 0) {
        auto job = StartWith(true, 4);
        for (unsigned page = 1; page <= 2; ++page) {
            std::string emf = MakeEmf(page);
            job->AddPage(reinterpret_cast<const BYTE*>(emf.data()), emf.size());
            if (page == 1) { // the file stays held until the test says go on
                DWORD id = job->id();
                char token = 0;
                (void)!write(ready[1], &id, sizeof id);
                (void)!read(go[0], &token, 1);
            }
        }
        // _exit skips destructors, so the child cannot remove the root folder that the parent is
        // still using.
        _exit(job->Finish() ? 0 : 1);
    }
    DWORD id = 0;
    // Blocks until the first page is written, so the intake below is sure to meet a job that is
    // not finished.
    ASSERT_EQ(read(ready[0], &id, sizeof id), static_cast<ssize_t>(sizeof id));
    std::vector<std::string> pages;
    int reverse = 0, perSheet = 0;
    auto start = Clock::now();
    // The held file is counted in the 2, although none of its pages are taken yet.
    EXPECT_EQ(ExtractSpoolFiles(TRUE, Work(), pages, &reverse, &perSheet), 2);
    auto waited = Clock::now() - start;
    EXPECT_EQ(pages.size(), 1u); // the finished job alone, with its own layout
    EXPECT_EQ(reverse, 0);
    EXPECT_EQ(perSheet, 2);
    EXPECT_TRUE(fs::exists(spool::JobSpoolFile(id))); // not cut off at its first page

    (void)!write(go[1], "g", 1);
    int status = -1;
    waitpid(writer, &status, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
    // Exit status 0 means that the writer could add its second page and finish after the intake
    // had tried its file.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ExtractSpoolFiles(FALSE, Work(), pages, &reverse, &perSheet), 1);
    // The second call adds to the list it is given: the 1 page from before and the 2 new ones.
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_EQ(reverse, 1);
    EXPECT_EQ(perSheet, 4);
    // One second for the size, then four seconds between five tries.
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    // The waits add up to 1 + 4 = 5 seconds. The lower bound allows 100 ms less, and this one
    // leaves 3 seconds for a slow machine.
    EXPECT_LT(waited, std::chrono::milliseconds(8000));
    EXPECT_TRUE(m_boxes.calls().empty());
}

TEST_F(SpoolIntakeTest, FolderNamesTooLongGiveNoFolderRatherThanTheRoot) {
    EXPECT_EQ(IntakeTempFolder(), std::string(m_root / "tmp") + "/");
    EXPECT_EQ(IntakeSpoolFolder(), spool::SpoolFolder() + "/");
    // 150 + 1 + 150 characters go past the 260 of a Windows path, while each part stays within the
    // 255 that Linux allows for one name.
    const std::string deep = m_root / (std::string(150, 'd') + "/" + std::string(150, 'e'));
    // Copied into strings before setenv, which may invalidate the pointers getenv returned.
    const std::string root = getenv("ORVELLA_ROOT"), temp = getenv("TMP");
    setenv("TMP", deep.c_str(), 1);
    setenv("ORVELLA_ROOT", deep.c_str(), 1);
    EXPECT_EQ(IntakeTempFolder(), "");
    EXPECT_EQ(IntakeSpoolFolder(), "");
    setenv("TMP", temp.c_str(), 1);
    setenv("ORVELLA_ROOT", root.c_str(), 1);
}

TEST_F(SpoolIntakeTest, WindowsNinetyEightCopiesTheTemporaryPageFiles) {
    const std::string temp = m_root / "tmp";
    SetWindowsFamily(WindowsFamily::Win9x);
    WriteFile(temp + "/~emf1a.tmp", MakeEmf(1));
    WriteFile(temp + "/old.emf", "stale");
    std::vector<std::string> pages;
    int reverse = 0, perSheet = 0;
    EXPECT_FALSE(IsWindowsNT());
    EXPECT_EQ(ExtractSpoolFiles(TRUE, Work(), pages, &reverse, &perSheet), 1);
    // The family is set for the whole process, so it goes back before the ASSERT below, which
    // would leave the test early if it failed.
    SetWindowsFamily(WindowsFamily::Nt);
    // The page is named like one from a spool file: the stem "~emf1a" and page number 0000.
    ASSERT_EQ(pages, std::vector<std::string>{Work() + "/~emf1a0000.emf"});
    EXPECT_EQ(ReadFile(pages[0]), MakeEmf(1));
    EXPECT_TRUE(fs::exists(temp + "/~emf1a.tmp")); // the temporary files stay
    EXPECT_FALSE(fs::exists(temp + "/old.emf"));
}

} // namespace
} // namespace orvella::test
