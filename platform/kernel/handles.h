// Kernel handles: every HANDLE the layer hands out names a KernelObject in
// one process-wide table, so CloseHandle works for all kinds and a stale or
// foreign handle is refused with ERROR_INVALID_HANDLE instead of crashing.
#pragma once

#include "platform/base/wintypes.h"

#include <memory>

namespace orvella {

class KernelObject {
  public:
    virtual ~KernelObject() = default;
};

// Takes ownership; returns the new handle, or NULL when out of memory.
HANDLE RegisterHandle(std::unique_ptr<KernelObject> object);

// The object behind a handle when it is alive and of type T, else nullptr
// (the last error is then ERROR_INVALID_HANDLE). The pointer stays valid
// until the handle is closed.
KernelObject* LookupKernelObject(HANDLE handle);
// Sets ERROR_INVALID_HANDLE: a live handle of another kind is no better.
void ReportWrongHandleKind();
template <class T> T* LookupHandle(HANDLE handle) {
    T* object = dynamic_cast<T*>(LookupKernelObject(handle));
    if (!object)
        ReportWrongHandleKind();
    return object;
}

} // namespace orvella

BOOL CloseHandle(HANDLE handle);

namespace orvella {

// Closes its handle when it goes out of scope.
class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) : m_handle(h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    HANDLE get() const { return m_handle; }
    explicit operator bool() const {
        return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE;
    }
    HANDLE release() {
        HANDLE h = m_handle;
        m_handle = nullptr;
        return h;
    }
    void reset(HANDLE h = nullptr) {
        if (*this)
            CloseHandle(m_handle);
        m_handle = h;
    }

  private:
    HANDLE m_handle = nullptr;
};

} // namespace orvella
