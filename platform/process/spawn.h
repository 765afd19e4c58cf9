// Starting a child with posix_spawn from an argument vector; never a shell.
#pragma once

#include "platform/process/child_process.h"

#include <string>
#include <vector>

namespace orvella {

struct SpawnRequest {
    // argv[0] is searched with FindProgram unless program is set.
    std::vector<std::string> argv;
    std::string program;
    std::string cwd;                               // empty: ours
    const std::vector<std::string>* env = nullptr; // "NAME=value" entries; nullptr: ours
    // For standard input, output and error: a descriptor of ours to give the
    // child, kInherit to keep ours, or kNullDevice for /dev/null.
    static constexpr int kInherit = -1;
    static constexpr int kNullDevice = -2;
    int stdFds[3] = {kInherit, kInherit, kInherit};
    bool newProcessGroup = false; // the child leads a group of its own
    bool newSession = false;      // the child leads a session of its own
};

// The started child, or nullptr with the last error set (ERROR_FILE_NOT_FOUND
// for a missing program, ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT, ...).
std::shared_ptr<ChildProcess> Spawn(const SpawnRequest& request);

} // namespace orvella
