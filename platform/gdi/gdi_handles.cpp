/*
 * Keeps a locked map from handle values to shared objects. AddObject hands out the next value and
 * stores it in the object, FindObject returns a shared reference that outlives the lock, and
 * RemoveObject drops the table's own reference.
 */
#include "platform/gdi/gdi_handles.h"

#include "platform/kernel/last_error.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace orvella::gdi {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<const void*, std::shared_ptr<GdiObject>> objects;
    // Handle values count up in steps of 4, like pointers to aligned data.
    std::uintptr_t next = 0x10000;
};

Table& TheTable() {
    static Table* table = new Table; // lives until exit: objects may outlive statics
    return *table;
}

} // namespace

HGDIOBJ AddObject(std::shared_ptr<GdiObject> object) {
    if (!object) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    // The handle is a counter value, not an address, and must never be dereferenced.
    HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(table.next);
    table.next += 4;
    object->handle = handle;
    table.objects[handle] = std::move(object);
    return handle;
}

std::shared_ptr<GdiObject> FindObject(const void* handle) {
    Table& table = TheTable();
    {
        std::lock_guard lock(table.mutex);
        auto it = table.objects.find(handle);
        if (it != table.objects.end())
            return it->second;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

BOOL RemoveObject(const void* handle) {
    // Declared before the lock, so it is destroyed after the lock is released. A destructor that
    // calls back into the table would otherwise wait on a mutex its own thread holds.
    std::shared_ptr<GdiObject> doomed; // destroyed outside the lock
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(handle);
    if (it == table.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    doomed = std::move(it->second);
    table.objects.erase(it);
    return TRUE;
}

void ReportWrongHandle() {
    SetLastError(ERROR_INVALID_HANDLE);
}

} // namespace orvella::gdi
