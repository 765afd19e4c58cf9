#include "tests/unit/process/child_support.h"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace orvella::test {
namespace {

bool ReadProc(pid_t pid, ProcInfo* info) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream rest(stat.substr(close + 1));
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
