/*
 * Starts a program as a child process, blocks until it ends and hands back its exit code.
 */
#include "setup/run_and_wait.h"

#include "platform/process/command_line.h"
#include "platform/process/process.h"

inline constexpr WORD SW_SHOW = 5;

namespace orvella::setup {

int RunAndWait(const std::string& program) {
    // CreateProcessA may write to the command line, so it needs a modifiable string.
    std::string commandLine = QuoteArgument(program);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Without this flag wShowWindow would be ignored.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &info))
        return -1;
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    // Both handles belong to the caller, and the process handle is needed until the exit code has
    // been read.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
}

} // namespace orvella::setup
