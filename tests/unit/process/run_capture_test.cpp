/*
 * Runs helper children through RunAndCapture and checks output, exit code and error after normal
 * ends, failed starts, a timeout and a stop from another thread. The timeout and the stop use a
 * child that starts a grandchild and prints its pid first, so the captured text lets the test
 * check that the grandchild ended too. StoppedRun takes the stopper into the worker thread and
 * brings the results back, which are read after the worker has ended.
 */
#include "platform/kernel/last_error.h"
#include "platform/process/run_capture.h"
#include "platform/process/thread.h"
#include "tests/support/child_process.h"
#include "tests/unit/process/child_support.h"

#include <gtest/gtest.h>

namespace {

using orvella::test::ChildLine;

// The grandchild's pid, which the helper prints first.
pid_t GrandchildOf(const std::string& output) {
    // Parsing stops at the line end. Empty output gives 0, which callers must rule out first,
    // since HasEnded would report a pid that does not exist as ended.
    return std::atoi(output.c_str());
}

// Polls because a killed process may take a moment to go. Five seconds is well below the
// grandchild's 60-second sleep, so a natural end cannot pass for a kill.
void ExpectEndsSoon(pid_t pid) {
    EXPECT_TRUE(orvella::test::WaitUntil([pid] { return orvella::test::HasEnded(pid); },
                                         std::chrono::seconds(5)))
        << pid;
}

TEST(RunAndCapture, CollectsAllOutputInOrderWithTheExitCode) {
    std::string expected;
    for (int i = 0; i < 5000; ++i) // far more than a pipe holds
        expected += "line " + std::to_string(i) + "\n";
    // The print row expects "outerr" because both output streams go into one text, in the order
    // written.
    struct Case {
        std::string line;
        std::string output;
        DWORD exitCode;
    } cases[] = {
        {ChildLine("spam 5000"), expected, 0},
        {ChildLine("print out err"), "outerr", 0},
        {ChildLine("exit 5"), "", 5},
        {ChildLine("cat"), "", 0}, // standard input is empty, not ours
    };
    for (const Case& c : cases) {
        std::string output;
        // No row expects 1234, so a code that was never filled in would show.
        DWORD code = 1234;
        EXPECT_TRUE(orvella::RunAndCapture(c.line.c_str(), INFINITE, &output, &code)) << c.line;
        EXPECT_EQ(output, c.output) << c.line;
        EXPECT_EQ(code, c.exitCode) << c.line;
    }
    DWORD code = 0;
    // The program and its arguments can also be given as a list, and the output pointer may be
    // null.
    EXPECT_TRUE(orvella::RunAndCapture({CHILD_HELPER, "exit", "9"}, 10000, nullptr, &code));
    EXPECT_EQ(code, 9u);
}

TEST(RunAndCapture, FailsClearlyForAMissingProgram) {
    std::string output;
    EXPECT_FALSE(orvella::RunAndCapture("no-such-program-anywhere", INFINITE, &output, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(orvella::RunAndCapture("", INFINITE, &output, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(RunAndCapture, ATimeoutEndsTheChildAndWhatItStarted) {
    std::string output;
    // 300 ms must be enough for the helper to start its grandchild and print the pid; the text
    // captured so far is expected even though the call fails.
    EXPECT_FALSE(orvella::RunAndCapture(ChildLine("grandchild").c_str(), 300, &output, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    ASSERT_GT(GrandchildOf(output), 0) << output;
    ExpectEndsSoon(GrandchildOf(output));
}

// The result starts as TRUE and the error as 0, the opposite of what the test expects, so fields
// left unset cannot pass.
struct StoppedRun {
    orvella::ChildStopper stopper;
    std::string output;
    BOOL result = TRUE;
    DWORD error = 0;
};

DWORD WINAPI RunUntilStopped(LPVOID param) {
    auto* run = static_cast<StoppedRun*>(param);
    run->result = orvella::RunAndCapture(ChildLine("grandchild").c_str(), INFINITE, &run->output,
                                         nullptr, &run->stopper);
    // The last error belongs to the thread that made the call, so it is fetched here and handed
    // over.
    run->error = GetLastError();
    return 0;
}

TEST(RunAndCapture, AStopperEndsARunningChildFromAnotherThread) {
    StoppedRun run;
    HANDLE worker = CreateThread(nullptr, 0, RunUntilStopped, &run, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    // Shows that the run is still going and gives the helper time to print the pid.
    EXPECT_EQ(WaitForSingleObject(worker, 300), WAIT_TIMEOUT);
    run.stopper.Stop();
    // Once this wait succeeds the worker no longer writes to run, so its fields can be read
    // without a lock.
    ASSERT_EQ(WaitForSingleObject(worker, 10000), WAIT_OBJECT_0);
    CloseHandle(worker);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.error, ERROR_CANCELLED);
    ASSERT_GT(GrandchildOf(run.output), 0) << run.output;
    ExpectEndsSoon(GrandchildOf(run.output));

    // Stopped stays stopped until reset.
    EXPECT_FALSE(orvella::RunAndCapture(ChildLine("exit 0").c_str(), INFINITE, nullptr, nullptr,
                                        &run.stopper));
    EXPECT_EQ(GetLastError(), ERROR_CANCELLED);
    // The same command runs after the reset, which shows that the stopper alone caused the refusal
    // above.
    run.stopper.Reset();
    EXPECT_TRUE(orvella::RunAndCapture(ChildLine("exit 0").c_str(), INFINITE, nullptr, nullptr,
                                       &run.stopper));
}

} // namespace
