// orvella-print: its command line, and printing EMF files or a spool file
// to the printer setup installed.
#include "components/orvella-print/print_options.h"
#include "platform/registry/registry.h"
#include "platform/spooler/emf_spool_format.h"
#include "platform/spooler/spool_paths.h"
#include "platform/spooler/winspool.h"
#include "tests/integration/printer/setup_folder_copy.h"
#include "tests/unit/spooler/spooler_fixture.h"
#include "tests/unit/spooler/test_emf.h"

#include <gtest/gtest.h>

namespace orvella::test {
namespace {

using print::ParsePrintOptions;
using print::PrintOptions;

// The parser is called in this process, with no setup folder or printer. Each row pairs one
// command line with whether it is accepted, covering the page form, the spool file form and
// options that belong to the other form.
TEST(PrintOptionsTest, TheTwoFormsAndTheirMistakes) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const Case cases[] = {
        {{"a.emf"}, true},
        {{"--printer", "P", "--title", "T", "--reverse", "--pages-per-sheet", "16", "a", "b"},
         true},
        {{"--spool-file", "x.SPL", "--shadow", "x.SHD", "--printer", "P"}, true},
        {{"--spool-file", "x.SPL", "--title", "T"}, true},
        {{"--", "--reverse"}, true}, // a file of that name
        {{"--help"}, true},
        {{}, false},
        {{"--reverse"}, false},
        {{"--pages-per-sheet", "3", "a"}, false},
        {{"--pages-per-sheet", "a"}, false},
        {{"--printer"}, false},
        {{"--printer", "", "a"}, false},
        {{"--colour", "a"}, false},
        {{"--shadow", "x.SHD", "a"}, false},
        {{"--spool-file", "x.SPL", "a.emf"}, false},
        {{"--spool-file", "x.SPL", "--reverse"}, false},
    };
    for (const Case& c : cases) {
        PrintOptions o;
        std::string error;
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_EQ(ParsePrintOptions(c.args, o, error), c.ok) << line;
        // A message has to be there exactly when parsing fails. The options and the error text are
        // new for each row, so nothing left by an earlier row can satisfy the check.
        EXPECT_EQ(error.empty(), c.ok) << line << ": " << error;
    }
    PrintOptions o;
    std::string error;
    // After "--" a leading dash has no meaning, so "--x" is kept as a file name, while "--colour"
    // in the table, with no "--" before it, is refused as an option.
    ASSERT_TRUE(ParsePrintOptions({"--pages-per-sheet", "9", "--", "--x", "y"}, o, error));
    EXPECT_EQ(o.pagesPerSheet, 9);
    EXPECT_EQ(o.files, (std::vector<std::string>{"--x", "y"}));
}

class OrvellaPrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Setup has to run first: it creates the port key, and RegOpenKeyExA below opens a key
        // without ever creating one.
        ASSERT_EQ(m_copy.RunSetup().exitCode, 0);
        // Jobs stay in the queue; no viewer is started from here.
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                                "System\\CurrentControlSet\\control\\Print\\Monitors\\Tollvane\\"
                                "Ports\\Tollvane1:",
                                0, KEY_ALL_ACCESS, &key),
                  0);
        // The size counts the terminating zero: nine characters of "/bin/true" plus one make 10.
        RegSetValueExA(key, "Command", 0, REG_SZ, reinterpret_cast<const BYTE*>("/bin/true"), 10);
        RegCloseKey(key);
    }
    // The tag goes into the file's content, so pages can be told apart by their bytes after
    // printing.
    std::string Emf(const std::string& name, unsigned tag) {
        std::string path = m_copy.root() / name;
        WriteFile(path, MakeEmf(tag));
        return path;
    }
    // The strings the records point to lie in the caller's buffer, which has to outlive the
    // returned vector.
    std::vector<JOB_INFO_2A> Jobs(std::vector<BYTE>& buffer) { return ListJobs("Orvella", buffer); }

    SetupFolderCopy m_copy;
};

TEST_F(OrvellaPrintTest, EachFileIsOnePageInTheOrderGiven) {
    // Names c, a, b with tags 3, 1, 2 are sorted neither by name nor by tag, so a sort anywhere on
    // the way would show in the page comparison.
    std::vector<std::string> files = {Emf("c.emf", 3), Emf("a.emf", 1), Emf("b.emf", 2)};
    ProgramRun run = m_copy.RunPrint(files);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<BYTE> buffer;
    std::vector<JOB_INFO_2A> jobs = Jobs(buffer);
    ASSERT_EQ(jobs.size(), 1u);
    // Without --title the job is named after the first file, with its folder left off.
    EXPECT_STREQ(jobs[0].pDocument, "c.emf");
    EXPECT_EQ(jobs[0].TotalPages, 3u);
    EXPECT_EQ(jobs[0].Status, JOB_STATUS_PRINTED);

    std::string spl = ReadFile(spool::JobSpoolFile(jobs[0].JobId));
    std::vector<spool::SpoolRecordView> records;
    ASSERT_TRUE(
        spool::ReadSpoolRecords(reinterpret_cast<const BYTE*>(spl.data()), spl.size(), records));
    std::vector<std::string> pages;
    // Records of other types are passed over. What remains is compared byte for byte, so the EMF
    // data must reach the spool file unaltered as well as in order.
    for (const auto& r : records)
        if (r.type == EMRI_METAFILE_DATA)
            pages.emplace_back(reinterpret_cast<const char*>(r.data), r.size);
    EXPECT_EQ(pages, (std::vector<std::string>{MakeEmf(3), MakeEmf(1), MakeEmf(2)}));
}

TEST_F(OrvellaPrintTest, LayoutOptionsReachTheShadowFile) {
    ProgramRun run = m_copy.RunPrint(
        {"--title", "Sheets", "--reverse", "--pages-per-sheet", "6", Emf("a.emf", 1)});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<BYTE> buffer;
    std::vector<JOB_INFO_2A> jobs = Jobs(buffer);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_STREQ(jobs[0].pDocument, "Sheets");
    std::string shd = ReadFile(spool::JobShadowFile(jobs[0].JobId));
    // Stops the test before the reads below, the last of which needs index 364 to exist.
    ASSERT_GT(shd.size(), 364u);
    EXPECT_EQ(shd[360], 1);
    // The sheet layout is stored as a code: 6 pages per sheet is expected as 3, not as 6.
    EXPECT_EQ(shd[364], 3);
}

TEST_F(OrvellaPrintTest, SpoolFileIsSubmittedUnchanged) {
    if (SharedDir().empty())
        GTEST_SKIP() << "no shared corpus";
    const std::string spl = SharedDir() + "/corpus/spl/EMFSpoolfileReader_00003.SPL";
    const std::string shd = m_copy.root() / "given.SHD";
    // 400 equal letters are no real shadow file. Finding them again at the end shows that the
    // given file is stored as it is, not rebuilt.
    WriteFile(shd, std::string(400, 'S'));
    ProgramRun run = m_copy.RunPrint({"--spool-file", spl, "--shadow", shd});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<BYTE> buffer;
    std::vector<JOB_INFO_2A> jobs = Jobs(buffer);
    ASSERT_EQ(jobs.size(), 1u);
    // No page count is given on the command line, so the 2 has to come from the spool file.
    EXPECT_EQ(jobs[0].TotalPages, 2u);
    EXPECT_EQ(ReadFile(spool::JobSpoolFile(jobs[0].JobId)), ReadFile(spl));
    EXPECT_EQ(ReadFile(spool::JobShadowFile(jobs[0].JobId)), std::string(400, 'S'));
}

TEST_F(OrvellaPrintTest, BadInputFailsClearlyAndPrintsNothing) {
    const std::string good = Emf("good.emf", 1);
    const std::string text = m_copy.root() / "text.emf";
    WriteFile(text, "not a metafile at all, but long enough to hold a header of one......");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Two rows put a good file before a bad one, so a job begun for the first file and left behind
    // when the second fails would be found at the end.
    const Case cases[] = {
        {{"--printer", "Nobody", good}, 2, "unknown printer \"Nobody\""},
        {{good, m_copy.root() / "missing.emf"}, 2, "cannot read"},
        {{good, text}, 2, "is not an EMF file"},
        {{"--pages-per-sheet", "5", good}, 2, "--pages-per-sheet takes"},
        {{}, 2, "no file to print"},
        {{"--spool-file", m_copy.root() / "missing.SPL"}, 2, "cannot submit"},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        ProgramRun run = m_copy.RunPrint(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
        // An empty message is found at position 0 of any text, so the --help row checks the exit
        // code alone.
        EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << run.stderrText;
    }
    std::vector<BYTE> buffer;
    EXPECT_TRUE(Jobs(buffer).empty());
}

} // namespace
} // namespace orvella::test
