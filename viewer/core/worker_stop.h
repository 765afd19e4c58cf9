// Stopping a worker thread that may be waiting for a child process.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/process/run_capture.h"

#include <atomic>

struct WorkerControl {
    std::atomic<bool> stopRequested{false};
    // Runs the worker's children, so they can be ended from outside.
    orvella::ChildStopper children;

    void Reset() {
        stopRequested = false;
        children.Reset();
    }
};

// A thread cannot be ended safely from outside, so: ask it to stop, wait up
// to timeoutMs, then end the children it waits for and give it a moment to
// return. Closes the handle and sets it to NULL; a thread that still runs
// is left to end with the process.
void StopWorkerThread(HANDLE& thread, WorkerControl& control, DWORD timeoutMs);
