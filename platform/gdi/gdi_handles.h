// One process-wide table for every GDI handle (objects, device contexts,
// metafiles): a stale or foreign handle is refused with ERROR_INVALID_HANDLE
// instead of crashing, and an object stays alive while a device context
// still holds it, even after its handle was deleted.
#pragma once

#include "platform/base/wintypes.h"

#include <memory>

namespace orvella::gdi {

class GdiObject {
  public:
    virtual ~GdiObject() = default;
    // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_DC, ...
    virtual DWORD ObjectType() const = 0;
    // Stock objects ignore DeleteObject.
    bool stock = false;
};

// Adds an object; its handle is its address. NULL when out of memory.
HGDIOBJ AddObject(std::shared_ptr<GdiObject> object);
// The live object behind a handle, or nullptr with ERROR_INVALID_HANDLE.
std::shared_ptr<GdiObject> FindObject(const void* handle);
// Sets ERROR_INVALID_HANDLE for a handle of the wrong kind.
void ReportWrongHandle();
template <class T> std::shared_ptr<T> Find(const void* handle) {
    auto object = FindObject(handle);
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (object && !typed)
        ReportWrongHandle();
    return typed;
}
// Drops the table's reference; FALSE when the handle is unknown.
BOOL RemoveObject(const void* handle);

template <class H> H HandleOf(const GdiObject* object) {
    return reinterpret_cast<H>(const_cast<GdiObject*>(object));
}

} // namespace orvella::gdi
