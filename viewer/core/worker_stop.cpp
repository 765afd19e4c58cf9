#include "viewer/core/worker_stop.h"

#include "platform/kernel/handles.h"
#include "platform/process/wait.h"

namespace {
// Once its children are gone a worker only has to unwind.
const DWORD kUnwindMs = 1000;
} // namespace

void StopWorkerThread(HANDLE& thread, WorkerControl& control, DWORD timeoutMs) {
    if (!thread)
        return;
    control.stopRequested = true;
    if (WaitForSingleObject(thread, timeoutMs) == WAIT_TIMEOUT) {
        control.children.Stop();
        WaitForSingleObject(thread, kUnwindMs);
    }
    CloseHandle(thread);
    thread = nullptr;
}
