/*
 * Tests process creation, waiting, exit codes and pipes with real children, mostly the helper
 * program. Start launches a command line and stores the outcome in a Started, which can wait for
 * the exit code and closes the handles at the end of its scope. Tests that capture output give a
 * pipe's write end to the child and close their own copy before ReadAll, since reading ends only
 * when no writer is left.
 */
#include "platform/kernel/file_io.h"
#include "platform/kernel/last_error.h"
#include "platform/process/detached.h"
#include "platform/process/pipe.h"
#include "platform/process/process.h"
#include "platform/process/thread.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_root.h"
#include "tests/unit/process/child_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using orvella::test::ChildLine;

// A started child with both handles closed at the end of the scope.
struct Started {
    PROCESS_INFORMATION info{};
    BOOL ok = FALSE;
    DWORD error = 0;
    // Neither waits for the child nor terminates it; a child still running at this point runs on.
    ~Started() {
        if (ok) {
            CloseHandle(info.hThread);
            CloseHandle(info.hProcess);
        }
    }
    // Waits without a limit, so the child must be one that ends by itself or has been terminated.
    // It uses EXPECT because ASSERT cannot be used in a function that returns a value.
    DWORD Finish() {
        EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
        return code;
    }
};

// The line is taken by value because CreateProcessA wants a writable buffer. A null app leaves the
// program to be found from the line's first word.
void Start(Started& s, const char* app, std::string line, STARTUPINFOA* si = nullptr,
           DWORD flags = CREATE_NO_WINDOW, const char* cwd = nullptr, LPVOID env = nullptr) {
    STARTUPINFOA plain{};
    plain.cb = sizeof plain;
    // Clears what an earlier call left, so that the error stored below belongs to this start.
    SetLastError(0);
    s.ok = CreateProcessA(app, line.data(), nullptr, nullptr, TRUE, flags, env, cwd,
                          si ? si : &plain, &s.info);
    s.error = GetLastError();
}

// Reads until the pipe reports that every writer is gone.
std::string ReadAll(HANDLE readEnd) {
    std::string out;
    char buf[4096];
    DWORD n = 0;
    // A false return is the normal end of the loop; the error checked after it tells a closed pipe
    // from a real failure.
    while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr))
        out.append(buf, n);
    EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
    return out;
}

TEST(Process, ReportsExitCodesOnProcessAndThreadHandles) {
    // 255 is the largest code an exiting POSIX process can pass on.
    for (int code : {0, 3, 255}) {
        Started s;
        Start(s, nullptr, ChildLine("exit " + std::to_string(code)));
        ASSERT_TRUE(s.ok) << s.error;
        EXPECT_EQ(s.Finish(), static_cast<DWORD>(code));
        DWORD threadCode = 0;
        // The zero timeout requires the thread handle to be signalled already, now that the
        // process has ended.
        EXPECT_EQ(WaitForSingleObject(s.info.hThread, 0), WAIT_OBJECT_0);
        EXPECT_TRUE(GetExitCodeThread(s.info.hThread, &threadCode));
        EXPECT_EQ(threadCode, static_cast<DWORD>(code));
        // On Linux a process's main thread has the process id as its own id.
        EXPECT_EQ(s.info.dwProcessId, s.info.dwThreadId);
    }
}

TEST(Process, FindsTheProgramAndPassesItsArguments) {
    // A bare name is found beside the running program (the tests' folder).
    Started bare;
    Start(bare, nullptr, std::string(CHILD_HELPER_NAME) + " exit 7");
    ASSERT_TRUE(bare.ok) << bare.error;
    EXPECT_EQ(bare.Finish(), 7u);

    // With app given, the command line's first word is only argv[0].
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = writeEnd;
    Started named;
    Start(named, CHILD_HELPER, R"(ignored args "a b" c\"d "" e\\)", &si);
    ASSERT_TRUE(named.ok) << named.error;
    // The child has its own copy by now; keeping ours open would leave ReadAll waiting for ever.
    CloseHandle(writeEnd);
    EXPECT_EQ(named.Finish(), 0u);
    EXPECT_EQ(ReadAll(readEnd), R"([a b][c"d][][e\\])");
    CloseHandle(readEnd);
}

TEST(Process, RefusesWhatCannotBeStarted) {
    orvella::test::TempRoot root;
    std::string plainFile = root / "not-a-program";
    ASSERT_TRUE(orvella::test::WriteFile(plainFile, "data"));
    // Without an execute bit the file is found but cannot be run, which has to give a different
    // error from a missing one.
    chmod(plainFile.c_str(), 0644);
    STARTUPINFOA badStd{};
    badStd.cb = sizeof badStd;
    badStd.dwFlags = STARTF_USESTDHANDLES;
    // A handle value that was never opened, used to show that a bad standard handle stops the
    // start.
    badStd.hStdOutput = reinterpret_cast<HANDLE>(0x7777);
    // The last two rows name a helper line that would run, so only the flag or the handle can
    // cause the refusal.
    struct Case {
        std::string line;
        DWORD flags;
        STARTUPINFOA* si;
        DWORD error;
    } cases[] = {
        {"no-such-program-anywhere x", CREATE_NO_WINDOW, nullptr, ERROR_FILE_NOT_FOUND},
        {"/no/such/folder/prog", 0, nullptr, ERROR_FILE_NOT_FOUND},
        {orvella::QuoteArgument(plainFile), 0, nullptr, ERROR_ACCESS_DENIED},
        {"   ", 0, nullptr, ERROR_INVALID_PARAMETER},
        {ChildLine("exit 0"), 0x00000004 /* CREATE_SUSPENDED */, nullptr, ERROR_INVALID_PARAMETER},
        {ChildLine("exit 0"), 0, &badStd, ERROR_INVALID_HANDLE},
    };
    for (Case& c : cases) {
        Started s;
        Start(s, nullptr, c.line, c.si, c.flags);
        EXPECT_FALSE(s.ok) << c.line;
        EXPECT_EQ(s.error, c.error) << c.line;
    }
}

TEST(Process, WaitTimesOutUntilTheChildIsTerminated) {
    Started s;
    Start(s, nullptr, ChildLine("sleep 20000"));
    ASSERT_TRUE(s.ok) << s.error;
    // 50 ms is far below the child's 20 seconds, so the wait has to time out and the exit code
    // must still read as active.
    EXPECT_EQ(WaitForSingleObject(s.info.hProcess, 50), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(s.info.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(TerminateProcess(s.info.hProcess, 42));
    // The code is the one given to TerminateProcess, as if the child had returned it.
    EXPECT_EQ(s.Finish(), 42u);
    // A process that has ended cannot be terminated again.
    EXPECT_FALSE(TerminateProcess(s.info.hProcess, 1));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Process, PipesCarryStandardStreamsBothWays) {
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
    ASSERT_TRUE(CreatePipe(&inRead, &inWrite, nullptr, 0));
    ASSERT_TRUE(CreatePipe(&outRead, &outWrite, nullptr, 0));
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inRead;
    si.hStdOutput = si.hStdError = outWrite;
    Started s;
    Start(s, nullptr, ChildLine("cat"), &si);
    ASSERT_TRUE(s.ok) << s.error;
    CloseHandle(inRead);
    // Otherwise this process would count as a writer, and the end of the output would never be
    // reported below.
    CloseHandle(outWrite);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(inWrite, "hello pipe", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    CloseHandle(inWrite); // the child's end of input
    // Waiting before reading works because ten bytes fit in the pipe and stay there after the
    // writer is gone.
    EXPECT_EQ(s.Finish(), 0u);

    // Peeking shows the data without taking it.
    char peek[5] = {};
    DWORD got = 0, waiting = 0;
    // Five bytes are copied out while all ten are reported as waiting, and the full read
    // afterwards still gets ten.
    ASSERT_TRUE(PeekNamedPipe(outRead, peek, 5, &got, &waiting, nullptr));
    EXPECT_EQ(std::string(peek, got), "hello");
    EXPECT_EQ(waiting, 10u);
    EXPECT_EQ(ReadAll(outRead), "hello pipe");
    // Empty, with every writer gone: the pipe is broken.
    EXPECT_FALSE(PeekNamedPipe(outRead, nullptr, 0, nullptr, &waiting, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
    CloseHandle(outRead);
}

TEST(Process, FolderAndEnvironmentReachTheChild) {
    orvella::test::TempRoot root;
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    // Each entry ends in a NUL and an empty entry ends the block; the literal's own NUL supplies
    // that last one.
    char env[] = "ORVELLA_PROBE=42\0OTHER=1\0";
    Started pwd, probe;
    // Both children write to the same pipe, so writeEnd stays open until the second one has
    // started.
    Start(pwd, nullptr, ChildLine("pwd"), &si, 0, root.path().c_str());
    ASSERT_TRUE(pwd.ok);
    pwd.Finish(); // one writer at a time keeps the output in order
    Start(probe, nullptr, ChildLine("env ORVELLA_PROBE"), &si, 0, nullptr, env);
    ASSERT_TRUE(probe.ok);
    probe.Finish();
    CloseHandle(writeEnd);
    std::string out = ReadAll(readEnd);
    CloseHandle(readEnd);
    char real[4096];
    // The child's getcwd gives a path with symbolic links resolved, so the expected folder is
    // resolved as well.
    ASSERT_NE(realpath(root.path().c_str(), real), nullptr);
    // The helper adds no line end, so the folder and the value 42 follow each other directly.
    EXPECT_EQ(out, std::string(real) + "42");
}

TEST(Process, ChildrenNobodyWaitsForLeaveNoZombies) {
    // The 300 ms keep this child alive long enough to be listed. Finding exactly one child also
    // needs earlier tests to have left none behind.
    ASSERT_TRUE(orvella::StartDetached({CHILD_HELPER, "sleep", "300"}));
    std::vector<orvella::test::ProcInfo> children = orvella::test::ChildrenOfThisProcess();
    ASSERT_EQ(children.size(), 1u);
    // It leads a session of its own, away from our terminal.
    EXPECT_EQ(children[0].session, children[0].pid);
    {
        // Leaving this scope closes the handles without any wait on the child.
        Started forgotten;
        Start(forgotten, nullptr, ChildLine("exit 0"));
        ASSERT_TRUE(forgotten.ok);
    }
    // A zombie would still be listed with this process as its parent, so an empty list means that
    // both children have ended and been reaped.
    EXPECT_TRUE(orvella::test::WaitUntil(
        [] { return orvella::test::ChildrenOfThisProcess().empty(); }, std::chrono::seconds(10)));
    // A failed start has to come back through the call itself, although nobody waits for the
    // child.
    EXPECT_FALSE(orvella::StartDetached({"no-such-program-anywhere"}));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

} // namespace
