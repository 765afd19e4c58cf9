/*
 * Starts the running program a second time from a temporary folder, waits for it and passes on how
 * it ended. A marker in the environment tells the two runs apart: the first sets it just around
 * the spawn, and the copy finds it and returns to its caller.
 */
#include "tests/support/private_program_folder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvella::test {

namespace {

namespace fs = std::filesystem;

// Set in the copy's environment; its presence says the copy runs.
constexpr char kMarker[] = "ORVELLA_PRIVATE_PROGRAM";

// The result serves as the exit code. An empty folder name means there is nothing to remove yet.
int Fail(const char* what, const std::string& folder) {
    std::fprintf(stderr, "cannot run from a private program folder: %s\n", what);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 1;
}

} // namespace

int RunFromPrivateProgramFolder(char** argv) {
    if (std::getenv(kMarker)) {
        // A copy whose first run was killed ends too.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        return -1;
    }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return Fail("the program's own path is unknown", {});
    std::string pattern = fs::temp_directory_path().string() + "/orvella-program-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return Fail("no temporary folder", {});
    const std::string folder = pattern;
    const fs::path copy = fs::path(folder) / self.filename();
    // A hard link costs nothing; another file system needs a copy.
    fs::create_hard_link(self, copy, ec);
    if (ec && !fs::copy_file(self, copy, ec))
        return Fail("the program cannot be copied", folder);

    setenv(kMarker, "1", 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, copy.c_str(), nullptr, nullptr, argv, environ);
    // The copy received its environment at the spawn, so the marker can go from this process.
    unsetenv(kMarker);
    if (spawned != 0)
        return Fail("the copy cannot be started", folder);
    int status = 0;
    // An interrupted wait is repeated, since the folder must not be removed under a running copy.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    fs::remove_all(folder, ec);
    if (WIFSIGNALED(status)) {
        // Without the default action a handler of this process could swallow the signal.
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace orvella::test
