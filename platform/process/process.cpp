/*
 * Carries the Windows process calls over to a POSIX child. CreateProcessA checks its arguments,
 * gathers them into one SpawnRequest and hands that to Spawn; the child it gets back is shared by
 * a process handle and a thread handle. GetExitCodeProcess and TerminateProcess later look the
 * process handle up and pass the work on to that child.
 */
#include "platform/process/process.h"

#include "platform/kernel/fd_object.h"
#include "platform/kernel/last_error.h"
#include "platform/process/command_line.h"
#include "platform/process/handle_objects.h"
#include "platform/process/program_search.h"
#include "platform/process/spawn.h"

#include <cstring>
#include <unistd.h>

namespace {

constexpr DWORD kAcceptedFlags =
    NORMAL_PRIORITY_CLASS | CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW;

// Copies the strings out until it meets an empty one. With "A=1\0B=2\0\0" the first entry has size
// 3, so block moves on 4 bytes to "B=2", and 4 more to the final zero, which ends the loop.
std::vector<std::string> EnvironmentBlock(const char* block) {
    std::vector<std::string> env;
    while (*block) {
        env.emplace_back(block);
        block += env.back().size() + 1;
    }
    return env;
}

// The descriptor a standard handle gives the child; false for a handle that is
// neither NULL nor one of our file or pipe handles.
bool StdFd(HANDLE handle, int* fd) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        *fd = orvella::SpawnRequest::kNullDevice;
        return true;
    }
    auto* object = orvella::LookupHandle<orvella::FdObject>(handle);
    if (!object)
        return false;
    *fd = object->fd();
    return true;
}

} // namespace

BOOL CreateProcessA(LPCSTR app, LPSTR cmdLine, LPVOID, LPVOID, BOOL, DWORD flags,
                    LPVOID environment, LPCSTR cwd, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION info) {
    // Unknown flag bits are refused before anything is started, so a caller is not left with a
    // child that ignores what it asked for.
    if (!startupInfo || !info || (flags & ~kAcceptedFlags) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    orvella::SpawnRequest request;
    if (cmdLine)
        request.argv = orvella::SplitCommandLine(cmdLine);
    // Setting program makes Spawn skip its search. The command line's first word still becomes the
    // child's argv[0], even when it differs from app; app itself fills that place only when the
    // command line gave no words.
    if (app && *app) {
        request.program = orvella::AbsolutePath(app);
        if (request.program.empty())
            return FALSE;
        if (request.argv.empty())
            request.argv.emplace_back(app);
    }
    if (request.argv.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (cwd && *cwd)
        request.cwd = cwd;
    // Declared outside the if because the request stores just a pointer to it: the vector has to
    // live until Spawn has returned.
    std::vector<std::string> env;
    if (environment) {
        env = EnvironmentBlock(static_cast<const char*>(environment));
        request.env = &env;
    }
    if (startupInfo->dwFlags & STARTF_USESTDHANDLES) {
        HANDLE handles[3] = {startupInfo->hStdInput, startupInfo->hStdOutput,
                             startupInfo->hStdError};
        for (int i = 0; i < 3; ++i)
            if (!StdFd(handles[i], &request.stdFds[i])) {
                SetLastError(ERROR_INVALID_HANDLE);
                return FALSE;
            }
    }
    request.newProcessGroup = (flags & CREATE_NEW_PROCESS_GROUP) != 0;
    std::shared_ptr<orvella::ChildProcess> child = orvella::Spawn(request);
    if (!child)
        return FALSE;
    orvella::UniqueHandle process(
        orvella::RegisterHandle(std::make_unique<orvella::ProcessObject>(child)));
    orvella::UniqueHandle thread(
        orvella::RegisterHandle(std::make_unique<orvella::ThreadObject>(child)));
    // Both handles stay owned by the locals until both exist, so info is filled in completely or
    // not touched at all.
    if (!process || !thread) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    info->dwProcessId = static_cast<DWORD>(child->pid());
    info->dwThreadId = info->dwProcessId; // a process's first thread has its id
    info->hProcess = process.release();
    info->hThread = thread.release();
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    auto* object = orvella::LookupHandle<orvella::ProcessObject>(process);
    if (!object || !exitCode) {
        // A bad handle is reported ahead of a null exitCode when both are wrong.
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = object->child().ExitCode();
    return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    auto* object = orvella::LookupHandle<orvella::ProcessObject>(process);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return object->child().Terminate(exitCode);
}

void GetStartupInfoA(LPSTARTUPINFOA info) {
    std::memset(info, 0, sizeof *info);
    // Has to follow the memset, which would wipe the size again.
    info->cb = sizeof *info;
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}
