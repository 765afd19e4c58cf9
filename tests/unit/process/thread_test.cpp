/*
 * Checks thread creation, waiting, exit codes and the tick counter with real threads. WaitAtGate
 * gives the tests a thread whose end they control: it stores its id, polls until the gate opens
 * and returns a fixed code. The Gate lives on the test's stack, so the thread must be waited for
 * before the test returns.
 */
#include "platform/kernel/last_error.h"
#include "platform/process/pipe.h"
#include "platform/process/thread.h"
#include "platform/process/tick_count.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

// Both fields are atomic because the test and its thread use them without a lock.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<DWORD> id{0};
};

DWORD WINAPI WaitAtGate(LPVOID param) {
    auto* gate = static_cast<Gate*>(param);
    gate->id = GetCurrentThreadId();
    while (!gate->open)
        Sleep(1);
    // Differs from both 0 and STILL_ACTIVE, so it can come only from this return.
    return 77;
}

TEST(Thread, RunsAtOnceAndReportsItsExitCode) {
    Gate gate;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &gate, 0, &id);
    ASSERT_NE(thread, nullptr);
    // The gate is still shut, so the thread cannot have ended.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    gate.open = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 77u);
    // The id that CreateThread hands out must match the one the thread sees for itself.
    EXPECT_EQ(id, gate.id.load());
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Thread, RefusesWhatItCannotDo) {
    Gate gate;
    SetLastError(0);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateThread(nullptr, 0, WaitAtGate, &gate, CREATE_SUSPENDED, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // A small stack request is raised to what the system needs.
    gate.open = true;
    // With the gate already open, this thread returns without polling.
    HANDLE small = CreateThread(nullptr, 1024, WaitAtGate, &gate, 0, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(WaitForSingleObject(small, INFINITE), WAIT_OBJECT_0);
    CloseHandle(small);
    // A handle that is not a thread or process cannot be waited on.
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    EXPECT_EQ(WaitForSingleObject(readEnd, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(readEnd, &code));
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
}

TEST(TickCount, AdvancesAtLeastAsLongAsASleep) {
    DWORD before = GetTickCount();
    Sleep(50);
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x30 it gives
    // 64.
    EXPECT_GE(GetTickCount() - before, 50u);
}

} // namespace
