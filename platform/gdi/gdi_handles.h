// One process-wide table for every GDI handle (objects, device contexts,
// metafiles): a stale or foreign handle is refused with ERROR_INVALID_HANDLE
// instead of crashing, and an object stays alive while a device context
// still holds it, even after its handle was deleted. Handles are never
// reused, so a stale one cannot name a newer object.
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
    // The object's handle once it is in the table.
    HGDIOBJ handle = nullptr;
};

// Adds an object under a new handle. NULL when out of memory.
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

// The handle of an object that may be absent.
inline HGDIOBJ HandleOf(const std::shared_ptr<GdiObject>& object) {
    return object ? object->handle : nullptr;
}

} // namespace orvella::gdi
