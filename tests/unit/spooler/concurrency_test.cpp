// Several processes printing at once: every job gets its own id, and the
// store loses none of them.
#include "tests/unit/spooler/spooler_fixture.h"

#include <algorithm>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace orvella::test {
namespace {

class ConcurrencyTest : public SpoolerTest {};

TEST_F(ConcurrencyTest, ProcessesPrintingTogetherLoseNoJob) {
    Install();
    constexpr int kProcesses = 4;
    constexpr int kJobs = 10;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = fork();
        if (pid == 0) {
            int failed = 0;
            for (int j = 0; j < kJobs; ++j)
                failed += Print("Orvella", 1) == 0;
            _exit(failed);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<DWORD> ids = JobIds("Orvella");
    EXPECT_EQ(ids.size(), static_cast<size_t>(kProcesses * kJobs));
    EXPECT_EQ(std::set<DWORD>(ids.begin(), ids.end()).size(), ids.size());
}

} // namespace
} // namespace orvella::test
