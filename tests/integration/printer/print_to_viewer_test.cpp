// The whole road of a job: setup installs the printer, orvella-print prints
// three EMF files, the port starts the viewer, which splits the job into
// its work folder, runs until told to quit, and then deletes the job and
// its work files.
#include "platform/spooler/spool_paths.h"
#include "platform/spooler/winspool.h"
#include "tests/integration/printer/setup_folder_copy.h"
#include "tests/unit/spooler/test_emf.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace orvella::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The viewer started from this folder: found by its program's path, as it
// is detached from us.
pid_t FindViewer(const std::string& program) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code ec;
        fs::path exe = fs::read_symlink(entry.path() / "exe", ec);
        if (!ec && exe == program)
            return static_cast<pid_t>(std::stol(entry.path().filename().string()));
    }
    return 0;
}

std::vector<std::string> WorkFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PrintToViewerTest, PortStartsTheViewerWhichTakesTheJobInAndCleansUpAtExit) {
    SetupFolderCopy copy;
    fs::copy_file(std::string(ORVELLA_PROGRAM_DIR) + "/Orvella", copy.folder() + "Orvella");
    copy.WriteConfig("[installation]\nPrinterName=Orvella\nPromptForDefaultPrinter=No\n"
                     "[debug]\noutlog=Yes\n");
    ASSERT_EQ(copy.RunSetup().exitCode, 0);
    std::vector<std::string> files;
    for (unsigned tag = 1; tag <= 3; ++tag) {
        files.push_back(copy.root() / ("page" + std::to_string(tag) + ".emf"));
        WriteFile(files.back(), MakeEmf(tag));
    }
    ProgramRun print = copy.RunPrint(files);
    ASSERT_EQ(print.exitCode, 0) << print.stderrText;

    const std::string work = copy.folder() + "work";
    const std::vector<std::string> expected = {"000010000.emf", "000010001.emf", "000010002.emf"};
    ASSERT_TRUE(WaitUntil([&] { return WorkFiles(work) == expected; }, 20s))
        << "work folder: " << WorkFiles(work).size() << " files";
    for (size_t k = 0; k < 3; ++k) {
        std::string page = ReadFile(work + "/" + expected[k]);
        EXPECT_EQ(page.substr(0, MakeEmf(1).size()), MakeEmf(static_cast<unsigned>(k + 1)));
    }
    EXPECT_FALSE(fs::exists(spool::JobSpoolFile(1)));
    const std::string log = copy.root() / "state/Orvella.log";
    EXPECT_TRUE(WaitUntil(
        [&] {
            return ReadFile(log).find(",m_nGlobalEMFFileNameArray.size() = 3\n") !=
                   std::string::npos;
        },
        5s))
        << ReadFile(log);

    pid_t viewer = FindViewer(copy.folder() + "Orvella");
    ASSERT_GT(viewer, 0);
    kill(viewer, SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return FindViewer(copy.folder() + "Orvella") == 0; }, 10s));
    EXPECT_TRUE(WorkFiles(work).empty());
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA("Orvella", &h, nullptr));
    DWORD needed = 0, count = 7;
    EXPECT_TRUE(EnumJobsA(h, 0, 10, 2, nullptr, 0, &needed, &count));
    EXPECT_EQ(count, 0u);
    ClosePrinter(h);
    EXPECT_FALSE(fs::exists(spool::JobShadowFile(1)));
}

} // namespace
} // namespace orvella::test
