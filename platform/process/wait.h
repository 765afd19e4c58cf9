// Waiting for kernel objects that end once: threads and processes.
#pragma once

#include "platform/kernel/handles.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
// The exit code of a thread or process that still runs.
inline constexpr DWORD STILL_ACTIVE = 259;

// WAIT_OBJECT_0 once the object is signalled, WAIT_TIMEOUT when ms passed
// first, WAIT_FAILED (with the last error) for a handle that cannot be waited on.
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);

namespace orvella {

// Base of every object WaitForSingleObject accepts.
class WaitableObject : public KernelObject {
  public:
    virtual DWORD Wait(DWORD ms) = 0;
};

// Something that runs and ends once with an exit code: a thread of ours or a
// child process. Process and thread handles share one.
class Completion {
  public:
    virtual ~Completion() = default;
    virtual DWORD Wait(DWORD ms) = 0;
    // STILL_ACTIVE until it has ended.
    virtual DWORD ExitCode() = 0;
};

} // namespace orvella
