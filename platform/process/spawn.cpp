/*
 * Starts a child with posix_spawn from a SpawnRequest. Spawn settles the program path, has SetUp
 * translate the request into spawn attributes and file actions, builds the null-terminated pointer
 * arrays, and passes the new pid to ChildProcess::Adopt. The redirections and the folder change
 * are carried out in the child, so this process keeps its own descriptors and current folder.
 */
#include "platform/process/spawn.h"

#include "platform/kernel/last_error.h"
#include "platform/process/program_search.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace orvella {
namespace {

// Owns the attribute and file-action objects of one posix_spawn call.
class SpawnSetup {
  public:
    // Both objects are initialised up front so that the destructor can release them whichever step
    // of SetUp fails.
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
};

// The result borrows the strings' own buffers, so the source vector must stay alive and unchanged
// until posix_spawn returns.
std::vector<char*> PointerArray(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (const std::string& s : strings)
        out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

int SetUp(const SpawnRequest& request, SpawnSetup& s) {
    // The child starts with default signal handling and nothing blocked,
    // whatever this process has set up for itself.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    int err = posix_spawnattr_setsigmask(&s.attr, &none);
    if (!err)
        err = posix_spawnattr_setsigdefault(&s.attr, &all);
    if (!err && request.newProcessGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 stands for the child's own pid, which makes it the leader of a new group.
        err = posix_spawnattr_setpgroup(&s.attr, 0);
    }
    if (request.newSession)
        flags |= POSIX_SPAWN_SETSID;
    if (!err)
        err = posix_spawnattr_setflags(&s.attr, flags);
    // kInherit matches neither branch, so that descriptor gets no action and the child keeps ours.
    for (int target = 0; target < 3 && !err; ++target) {
        int fd = request.stdFds[target];
        if (fd == SpawnRequest::kNullDevice)
            err = posix_spawn_file_actions_addopen(&s.actions, target, "/dev/null",
                                                   target == 0 ? O_RDONLY : O_WRONLY, 0);
        else if (fd >= 0)
            err = posix_spawn_file_actions_adddup2(&s.actions, fd, target);
    }
    if (!err && !request.cwd.empty())
        err = posix_spawn_file_actions_addchdir_np(&s.actions, request.cwd.c_str());
    return err;
}

} // namespace

std::shared_ptr<ChildProcess> Spawn(const SpawnRequest& request) {
    if (request.argv.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // FindProgram has already set the last error when it returns an empty path, so the check below
    // adds none.
    std::string program = request.program.empty() ? FindProgram(request.argv[0]) : request.program;
    if (program.empty())
        return nullptr;
    SpawnSetup setup;
    int err = SetUp(request, setup);
    if (err) {
        SetLastError(ErrorFromErrno(err));
        return nullptr;
    }
    std::vector<char*> argv = PointerArray(request.argv);
    std::vector<char*> env;
    // An empty vector differs from a null pointer: it gives the child an array holding just the
    // terminator, hence no variables, while null passes on our environment.
    if (request.env)
        env = PointerArray(*request.env);
    pid_t pid = 0;
    err = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(),
                      request.env ? env.data() : environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (err) {
        SetLastError(ErrorFromErrno(err));
        return nullptr;
    }
    return ChildProcess::Adopt(pid);
}

} // namespace orvella
