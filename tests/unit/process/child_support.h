// Shared by the process tests: command lines for the helper child and a look
// at this process's children in /proc.
#pragma once

#include "platform/process/command_line.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace orvella::test {

// The helper's full path, quoted, followed by the words given.
inline std::string ChildLine(const std::string& words) {
    return orvella::QuoteArgument(CHILD_HELPER) + " " + words;
}

struct ProcInfo {
    pid_t pid = 0;
    char state = '?';
    pid_t ppid = 0;
    pid_t session = 0;
};

// The children of this process as /proc lists them now.
std::vector<ProcInfo> ChildrenOfThisProcess();

// Whether the process is gone or a zombie (ended, not yet reaped by its parent).
bool HasEnded(pid_t pid);

} // namespace orvella::test
