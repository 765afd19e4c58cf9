// Submitting spool files that already exist, the real ones from Windows
// machines among them: their bytes become the job's spool file unchanged.
#include "platform/kernel/last_error.h"
#include "platform/spooler/print_job.h"
#include "platform/spooler/spool_paths.h"
#include "tests/unit/spooler/spooler_fixture.h"

namespace orvella::test {
namespace {

class SubmitSpoolFileTest : public SpoolerTest {
  protected:
    // Skipping here keeps the test body from running, and so does a fatal failure inside Install,
    // so the tests can count on both the corpus and the printer.
    void SetUp() override {
        if (SharedDir().empty())
            GTEST_SKIP() << "no shared corpus";
        Install();
    }
    std::string Corpus(const std::string& name) { return SharedDir() + "/corpus/spl/" + name; }
};

TEST_F(SubmitSpoolFileTest, RealEmfSpoolFilesKeepTheirBytes) {
    struct Case {
        const char* file;
        DWORD pages;
        const char* datatype;
    };
    // The page count and datatype are found from the file itself, since the call is given neither.
    // The cut-off file counts its one whole page, and the last file is queued as RAW with no pages
    // counted.
    const Case cases[] = {{"EMFSpoolfileReader_00003.SPL", 2, "NT EMF 1.008"},
                          {"FP01166.SPL", 1, "NT EMF 1.008"}, // cut off after page 1
                          {"xps-job-00015.SPL", 0, "RAW"}};
    for (const Case& c : cases) {
        SubmittedJob job;
        ASSERT_TRUE(SubmitSpoolFile("Orvella", Corpus(c.file), "", "", job)) << c.file;
        EXPECT_EQ(job.pages, c.pages) << c.file;
        EXPECT_EQ(ReadFile(spool::JobSpoolFile(job.id)), ReadFile(Corpus(c.file))) << c.file;
        // No shadow file was passed in, so one has to be made for the job.
        EXPECT_GT(ReadFile(spool::JobShadowFile(job.id)).size(), 364u);
        // The texts in info point into this buffer, so it must outlive the checks below.
        std::vector<BYTE> buffer;
        JOB_INFO_2A info = FindJob("Orvella", job.id, buffer);
        ASSERT_EQ(info.JobId, job.id);
        EXPECT_STREQ(info.pDatatype, c.datatype);
        EXPECT_EQ(info.TotalPages, c.pages);
    }
    SubmittedJob named;
    ASSERT_TRUE(SubmitSpoolFile("Orvella", Corpus("EMFSpoolfileReader_00003.SPL"), "", "", named));
    std::vector<BYTE> buffer;
    // With an empty title the document name comes from the spool file. A result of 0 from rfind
    // with start 0 means that the name begins with this text.
    EXPECT_EQ(std::string(FindJob("Orvella", named.id, buffer).pDocument)
                  .rfind("C:\\Merrion Computing", 0),
              0u);
}

TEST_F(SubmitSpoolFileTest, GivenShadowFileIsTakenAsItStands) {
    const std::string shadow = m_root / "given.SHD";
    // The bytes are nearly all zero with two marks, so a shadow file rebuilt or adjusted on the
    // way would not compare equal.
    std::string bytes(400, '\0');
    bytes[360] = 1;
    bytes[364] = 2;
    ASSERT_TRUE(WriteFile(shadow, bytes));
    SubmittedJob job;
    ASSERT_TRUE(SubmitSpoolFile("Orvella", Corpus("FP01166.SPL"), shadow, "Title", job));
    EXPECT_EQ(ReadFile(spool::JobShadowFile(job.id)), bytes);
    std::vector<BYTE> buffer;
    // The title given in the call is the name listed for the job, although the shadow file is
    // stored without any change to carry it.
    EXPECT_STREQ(FindJob("Orvella", job.id, buffer).pDocument, "Title");
}

TEST_F(SubmitSpoolFileTest, UnusableInputFailsClearly) {
    const std::string empty = m_root / "empty.SPL";
    ASSERT_TRUE(WriteFile(empty, ""));
    struct Case {
        std::string printer, spool, shadow;
        DWORD error;
    };
    // The third row passes a folder as the spool file. The fourth has a good spool file but a
    // missing shadow file, which must fail the whole call and not fall back to a made one.
    const Case cases[] = {
        {"Orvella", m_root / "missing.SPL", "", ERROR_FILE_NOT_FOUND},
        {"Orvella", empty, "", ERROR_INVALID_DATA},
        {"Orvella", m_root.path(), "", ERROR_ACCESS_DENIED},
        {"Orvella", Corpus("FP01166.SPL"), m_root / "missing.SHD", ERROR_FILE_NOT_FOUND},
        {"Nobody", Corpus("FP01166.SPL"), "", ERROR_INVALID_PRINTER_NAME},
    };
    for (const Case& c : cases) {
        SubmittedJob job;
        EXPECT_FALSE(SubmitSpoolFile(c.printer, c.spool, c.shadow, "", job)) << c.spool;
        EXPECT_EQ(GetLastError(), c.error) << c.spool;
    }
    // A failed submission must not leave a job behind, not even when the spool file itself was
    // good.
    EXPECT_TRUE(JobIds("Orvella").empty());
}

} // namespace
} // namespace orvella::test
