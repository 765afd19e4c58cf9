/*
 * Resolves a handle to its waitable object and leaves the blocking to that object's own Wait.
 */
#include "platform/process/wait.h"

#include "platform/kernel/last_error.h"

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
    auto* object = orvella::LookupHandle<orvella::WaitableObject>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(ms);
}
