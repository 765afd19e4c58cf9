// Owners of the drawing layer's handles, so every path out of a function
// releases what it made, in the reverse order of making.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/objects.h"

#include <memory>
#include <type_traits>

namespace orvella::raster {

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct ScreenDcReleaser {
    void operator()(HDC dc) const { ReleaseDC(nullptr, dc); }
};
struct ObjectDeleter {
    void operator()(void* object) const { DeleteObject(object); }
};
struct MetafileDeleter {
    void operator()(HENHMETAFILE hemf) const { DeleteEnhMetaFile(hemf); }
};

using ScopedDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
using ScreenDc = std::unique_ptr<std::remove_pointer_t<HDC>, ScreenDcReleaser>;
using ScopedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, ObjectDeleter>;
using ScopedMetafile = std::unique_ptr<std::remove_pointer_t<HENHMETAFILE>, MetafileDeleter>;

// An object selected into a context for one scope; the previous one is put
// back when the scope ends.
class ScopedSelection {
  public:
    ScopedSelection(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~ScopedSelection() {
        if (m_old)
            SelectObject(m_dc, m_old);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;
    explicit operator bool() const { return m_old != nullptr; }

  private:
    HDC m_dc;
    HGDIOBJ m_old;
};

} // namespace orvella::raster
