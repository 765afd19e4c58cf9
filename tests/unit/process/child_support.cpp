/*
 * Looks into /proc to tell a test which children it has and whether a process is over. Both public
 * functions go through ReadProc, which parses a process's stat entry and reports failure when the
 * process has gone. Nothing here waits for a child, so a zombie stays listed until something else
 * reaps it.
 */
#include "tests/unit/process/child_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace orvella::test {
namespace {

bool ReadProc(pid_t pid, ProcInfo* info) {
    // A process that ends while we read makes read() fail with ESRCH; a stream would throw.
    int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[1024];
    ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got <= 0)
        return false;
    std::string stat(buffer, static_cast<size_t>(got));
    // The name may itself hold blanks and parentheses, so the fields are counted from the last
    // one: "12 (a) b) S 1 12 12" leaves "S 1 12 12".
    size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos)
        return false;
    std::istringstream rest(stat.substr(name_end + 1));
    // Read only to step over the group id that stands before the session.
    pid_t pgrp = 0;
    info->pid = pid;
    return static_cast<bool>(rest >> info->state >> info->ppid >> pgrp >> info->session);
}

} // namespace

std::vector<ProcInfo> ChildrenOfThisProcess() {
    std::vector<ProcInfo> children;
    DIR* dir = opendir("/proc");
    if (!dir)
        return children;
    while (dirent* entry = readdir(dir)) {
        // Names that are not numbers, such as "self", become 0 and are skipped.
        pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        ProcInfo info;
        if (pid > 0 && ReadProc(pid, &info) && info.ppid == getpid())
            children.push_back(info);
    }
    closedir(dir);
    return children;
}

bool HasEnded(pid_t pid) {
    ProcInfo info;
    return !ReadProc(pid, &info) || info.state == 'Z' || info.state == 'X';
}

} // namespace orvella::test
