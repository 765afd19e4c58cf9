// Running a hidden child to its end with its output collected: the engine
// for the viewer's converter and TIFF tool runs.
#pragma once

#include "platform/base/wintypes.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvella {

class ChildProcess;

// Lets one thread stop the children another thread runs through it, as the
// viewer's exit does with a running export. Each child leads a process group
// of its own; a stop kills the whole group, so programs it started end too.
class ChildStopper {
  public:
    // Kills the running child's group; every later run through this stopper
    // fails at once until Reset.
    void Stop();
    void Reset();
    bool Stopped() const;

    // For RunAndCapture: false when stopped already (the child is then killed).
    bool Attach(std::shared_ptr<ChildProcess> child);
    void Detach();

  private:
    mutable std::mutex m_lock;
    bool m_stopped = false;
    std::shared_ptr<ChildProcess> m_child;
};

// Runs argv (argv[0] found with FindProgram; never a shell) with standard
// input from /dev/null and, when output is not NULL, standard output and
// error appended to *output as they arrive (when NULL, the child writes to
// ours). Returns TRUE when the child ended by itself, with its exit code in
// *exitCode (may be NULL). FALSE: it could not be started (the last error
// says why), or its group was killed because timeoutMs passed
// (ERROR_TIMEOUT; INFINITE waits for good) or the stopper was used
// (ERROR_CANCELLED). Output read before a failure stays in *output.
BOOL RunAndCapture(const std::vector<std::string>& argv, DWORD timeoutMs, std::string* output,
                   DWORD* exitCode, ChildStopper* stopper = nullptr);

// The same with a Windows command line, split by SplitCommandLine.
BOOL RunAndCapture(const char* commandLine, DWORD timeoutMs, std::string* output, DWORD* exitCode,
                   ChildStopper* stopper = nullptr);

} // namespace orvella
