// The object behind a handle when it is of kind T; a missing handle and one
// of another kind both give nullptr with ERROR_INVALID_HANDLE.
#pragma once

#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"

namespace orvella {

template <class T> T* LookupTyped(HANDLE handle) {
    T* object = LookupHandle<T>(handle);
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

} // namespace orvella
