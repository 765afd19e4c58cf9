// Regions and the clip region of a device context. Region coordinates are
// device pixels; drawing calls on regions take them as logical units.
#pragma once

#include "platform/gdi/emf_records.h"
#include "platform/gdi/gdi_handles.h"

#include <QRegion>
#include <span>
#include <vector>

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);

int SelectClipRgn(HDC hdc, HRGN region);
int ExtSelectClipRgn(HDC hdc, HRGN region, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
// The clip's bounds in logical units (the whole surface when unclipped).
int GetClipBox(HDC hdc, LPRECT rect);
// 1 and a copy of the clip in region, 0 when there is no clip, -1 on error.
int GetClipRgn(HDC hdc, HRGN region);
int SetMetaRgn(HDC hdc);

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC hdc, HRGN region);
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN region);

namespace orvella::gdi {

class Region : public GdiObject {
  public:
    DWORD ObjectType() const override;
    QRegion region;
};

int RegionKind(const QRegion& region);
// A new region handle holding region, or NULL when out of memory.
HRGN CreateRegionFrom(const QRegion& region);
// RGNDATA bytes (header and rectangles) of a region, and back. Decoding
// checks the counts against the bytes and fails on a short buffer.
std::vector<BYTE> EncodeRegionData(const QRegion& region);
bool DecodeRegionData(std::span<const BYTE> bytes, QRegion& region);
// Combines a new device-pixel region into the context's clip.
int CombineClip(HDC hdc, const QRegion* region, int mode);

} // namespace orvella::gdi
