/*
 * Keeps the process-wide table that maps handle values to the objects they own. One mutex guards
 * both the map and the value counter. A lookup returns a plain pointer that is used after the lock
 * is released, so no thread may close a handle while another still works with its object.
 */
#include "platform/kernel/handles.h"

#include "platform/kernel/last_error.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace orvella {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::unique_ptr<KernelObject>> objects;
    // Values grow and are never reused, so a stale handle never names a new object.
    std::uintptr_t next = 0x1000;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable; // outlives static destructors
    return *table;
}

} // namespace

HANDLE RegisterHandle(std::unique_ptr<KernelObject> object) {
    if (!object)
        return nullptr;
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    // Values run 0x1000, 0x1004, 0x1008 and so on, which keeps them apart from NULL and
    // INVALID_HANDLE_VALUE.
    std::uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

KernelObject* LookupKernelObject(HANDLE handle) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

void ReportWrongHandleKind() {
    SetLastError(ERROR_INVALID_HANDLE);
}

} // namespace orvella

BOOL CloseHandle(HANDLE handle) {
    // Declared outside the block so that it outlives the guard. The mutex is not recursive: a
    // destructor that closed another handle under the lock would deadlock.
    std::unique_ptr<orvella::KernelObject> doomed;
    {
        orvella::HandleTable& t = orvella::Table();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == t.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        doomed = std::move(it->second);
        t.objects.erase(it);
    }
    // Destroyed outside the lock: an object may close other handles.
    return TRUE;
}
