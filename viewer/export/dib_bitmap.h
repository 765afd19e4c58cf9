// CDibBitmap: a bitmap in the screen's own format together with the format
// it is saved in, for the rasterizer's in-memory method.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "viewer/export/gdi_scope.h"

#include <cstddef>
#include <string>
#include <vector>

class CDibBitmap {
  public:
    CDibBitmap() = default;
    CDibBitmap(const CDibBitmap&) = delete;
    CDibBitmap& operator=(const CDibBitmap&) = delete;

    // A width x height bitmap of the desktop's planes and depth, to be saved
    // at nBitsPerPixel (1, 4, 8, 16, 24 or 32). On success the previous
    // bitmap is gone; on failure it stays.
    BOOL Create(int width, int height, int nBitsPerPixel);
    // Create at the depth of dc (the desktop's when NULL).
    BOOL CreateCompatible(int width, int height, HDC dc);
    // A BMP file at the depth asked for, replacing path.
    BOOL SaveAsBmp(const char* path);

    HBITMAP GetSafeHandle() const { return m_bitmap.get(); }
    // The last file saved, empty after Create.
    const std::string& GetFileName() const { return m_strFileName; }

    // A bitmap whose pixels, their copy while saving and the saved pixels
    // would take more than this many bytes is refused as if the memory had
    // run out. Default: half the machine's memory.
    static void SetAllocationLimit(std::size_t bytes);

  private:
    orvella::raster::ScopedBitmap m_bitmap;
    std::vector<BYTE> m_description;
    std::string m_strFileName;
};
