/*
 * Implements mutex handles as kernel objects that pair a session hold, which keeps a name in
 * existence, with an owner and count kept in this process. Creating or opening a named mutex first
 * takes the hold, then moves it into the object behind the new handle. Releasing looks the object
 * up by handle and gives up ownership, not the name.
 */
#include "platform/sync/named_mutex.h"

#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/sync/session_object.h"

#include <mutex>
#include <thread>

namespace {

const char kKind[] = "mutex";

class MutexObject : public orvella::KernelObject {
  public:
    MutexObject(std::unique_ptr<orvella::SessionLockFile> hold, bool owned)
        : m_hold(std::move(hold)) {
        if (owned) {
            // Ownership belongs to the creating thread, so another thread of the same process
            // cannot release it.
            m_owner = std::this_thread::get_id();
            m_count = 1;
        }
    }

    BOOL Release() {
        std::lock_guard<std::mutex> guard(m_lock);
        // The count is tested as well as the thread: after the owner's last release, a second one
        // fails with ERROR_NOT_OWNER.
        if (m_count == 0 || m_owner != std::this_thread::get_id()) {
            SetLastError(ERROR_NOT_OWNER);
            return FALSE;
        }
        if (--m_count == 0)
            m_owner = {};
        return TRUE;
    }

  private:
    std::unique_ptr<orvella::SessionLockFile> m_hold; // keeps the name alive; none when unnamed
    // Guards the owner and count, as several threads may call Release on one handle.
    std::mutex m_lock;
    std::thread::id m_owner;
    unsigned m_count = 0;
};

HANDLE Register(std::unique_ptr<orvella::SessionLockFile> hold, bool owned) {
    HANDLE handle = orvella::RegisterHandle(std::make_unique<MutexObject>(std::move(hold), owned));
    if (!handle)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

} // namespace

HANDLE CreateMutexA(LPVOID, BOOL initialOwner, LPCSTR name) {
    std::unique_ptr<orvella::SessionLockFile> held;
    bool existed = false;
    if (name && *name) {
        auto hold = orvella::HoldSessionObject(kKind, name, orvella::HoldMode::CreateOrOpen);
        if (!hold)
            return nullptr;
        // An unnamed mutex skips this block and keeps a null hold, so existed stays false and the
        // caller can own it.
        held = std::move(hold->file);
        existed = hold->existed;
    }
    // Asking for ownership of an existing name is not an error: the handle is valid but unowned,
    // and ERROR_ALREADY_EXISTS tells the caller so.
    HANDLE handle = Register(std::move(held), initialOwner && !existed);
    // Callers test the code after success too, so a stale one must not remain.
    if (handle)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto hold = orvella::HoldSessionObject(kKind, name, orvella::HoldMode::OpenExisting);
    if (!hold)
        return nullptr;
    // Opening does not give ownership, so ReleaseMutex on this handle alone fails with
    // ERROR_NOT_OWNER.
    return Register(std::move(hold->file), false);
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto* object = orvella::LookupHandle<MutexObject>(mutex);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return object->Release();
}
