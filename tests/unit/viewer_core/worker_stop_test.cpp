/*
 * Runs StopWorkerThread against real threads: one that polls stopRequested, one blocked on a child
 * process, and a null handle. Each Worker lives on its test's stack and is shared with the thread,
 * so the test reads the results after the stop call has waited for that thread.
 */
#include "platform/kernel/last_error.h"
#include "platform/process/thread.h"
#include "platform/process/tick_count.h"
#include "viewer/core/worker_stop.h"

#include <gtest/gtest.h>

namespace {

struct Worker {
    WorkerControl control;
    std::atomic<bool> sawStop{false};
    std::atomic<DWORD> childError{0};
};

DWORD WINAPI CooperativeWorker(LPVOID arg) {
    auto* w = static_cast<Worker*>(arg);
    while (!w->control.stopRequested)
        Sleep(1);
    w->sawStop = true;
    return 0;
}

// Ignores the flag while it waits for a long child, as an export does
// while the converter runs.
DWORD WINAPI WorkerInChild(LPVOID arg) {
    // The wait is INFINITE and the flag is not looked at here, so within the test's time the call
    // returns through control.children.
    auto* w = static_cast<Worker*>(arg);
    DWORD code = 0;
    if (!orvella::RunAndCapture(std::vector<std::string>{"sleep", "60"}, INFINITE, nullptr, &code,
                                &w->control.children))
        w->childError = GetLastError();
    // Set whether the child ended normally or not: it proves that the thread got past the wait,
    // while childError tells why.
    w->sawStop = true;
    return 0;
}

TEST(StopWorkerThread, CooperativeWorkerStopsAndTheHandleIsReleased) {
    Worker w;
    HANDLE thread = CreateThread(nullptr, 0, CooperativeWorker, &w, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    StopWorkerThread(thread, w.control, 2000);
    EXPECT_EQ(thread, nullptr);
    EXPECT_TRUE(w.sawStop);
}

TEST(StopWorkerThread, WorkerWaitingForAChildIsFreedByEndingTheChild) {
    Worker w;
    HANDLE thread = CreateThread(nullptr, 0, WorkerInChild, &w, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    Sleep(100); // let the child start
    // The child sleeps 60 s, so the 100 ms wait times out and StopWorkerThread goes on to
    // children.Stop().
    StopWorkerThread(thread, w.control, 100);
    EXPECT_EQ(thread, nullptr);
    EXPECT_TRUE(w.sawStop);
    EXPECT_EQ(w.childError, ERROR_CANCELLED);

    // A stopped control refuses new children until the next export resets it.
    w.control.Reset();
    // Starts at 1 so that the 0 expected below must come from the child.
    DWORD code = 1;
    EXPECT_TRUE(orvella::RunAndCapture(std::vector<std::string>{"true"}, INFINITE, nullptr, &code,
                                       &w.control.children));
    EXPECT_EQ(code, 0u);
}

TEST(StopWorkerThread, NoThreadIsNothingToDo) {
    WorkerControl control;
    HANDLE none = nullptr;
    StopWorkerThread(none, control, 2000);
    // A null handle returns before the flag is set, so the control stays usable without a Reset.
    EXPECT_FALSE(control.stopRequested);
}

} // namespace
