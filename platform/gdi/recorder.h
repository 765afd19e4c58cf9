// Metafile contexts: every call on them becomes an EMF record.
#pragma once

#include "platform/gdi/emf_records.h"
#include "platform/gdi/gdi_handles.h"

#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QTransform>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class QImage;

// frame is in hundredths of a millimetre (NULL: the bounds of what is drawn).
// description (may be NULL) is read up to its first zero and recorded as a
// single part; CreateEnhMetaFileWithTitle records a program and a title.
HDC CreateEnhMetaFileA(HDC reference, LPCSTR fileName, const RECT* frame, LPCSTR description);
HENHMETAFILE CloseEnhMetaFile(HDC hdc);
BOOL GdiComment(HDC hdc, UINT size, const BYTE* data);

namespace orvella::gdi {

// A metafile context whose description holds the program and the title.
HDC CreateEnhMetaFileWithTitle(HDC reference, LPCSTR fileName, const RECT* frame,
                               LPCSTR application, LPCSTR title);

class Brush;
class DeviceContext;
struct BlitSource;
struct PlacedPicture;

class Recorder {
  public:
    Recorder(DeviceContext& dc, std::string fileName, const RECT* frame,
             std::vector<WCHAR> description);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void Simple(DWORD type);
    void Dword(DWORD type, DWORD value);
    void Float(DWORD type, FLOAT value);
    void Pair(DWORD type, LONG x, LONG y);
    void Scale(DWORD type, LONG xNum, LONG xDenom, LONG yNum, LONG yDenom);
    // mode 0 records SetWorldTransform, else ModifyWorldTransform.
    void Transform(DWORD type, const XFORM& xform, DWORD mode);
    void Rect(DWORD type, const RECTL& rect);
    void RoundRect(const RECTL& box, const SIZEL& corner);
    void Arc(DWORD type, const RECTL& box, POINTL start, POINTL end);
    void AngleArc(LONG x, LONG y, DWORD radius, FLOAT start, FLOAT sweep);
    // The 16-bit form of the record when every point fits.
    void Points(DWORD type, const POINT* points, DWORD count);
    void PolyPoly(DWORD type, const POINT* points, const std::vector<DWORD>& counts);
    void PolyDraw(const POINT* points, const BYTE* types, DWORD count);
    void Pixel(LONG x, LONG y, COLORREF color);
    void Select(GdiObject& object);
    // After the context's clip changed by the call described.
    void ClipRegion(const QRegion* region, int mode);
    void RegionDraw(DWORD type, const QRegion& region, const Brush* brush, QSize stroke);
    // A block transfer; source pixels are stored as a 24-bit DIB. type may
    // also be EMR_TRANSPARENTBLT or EMR_ALPHABLEND, whose rop holds the key
    // colour or the blend function (a source with alpha is kept at 32 bits).
    void Blt(const QRectF& dest, DWORD rop, const BlitSource* source, DWORD type = EMR_BITBLT);
    // mask is 1-bit, as large as dest, and chooses between rop4's two operations.
    void MaskBlt(const QRectF& dest, DWORD rop4, const BlitSource* source, const QImage& mask);
    // The picture and its mask as DIBs, placed on its three corners.
    void PlgBlt(const PlacedPicture& placed);
    void FloodFill(POINT at, COLORREF color, UINT mode);
    // indices hold two or three vertex numbers per rectangle or triangle.
    void Gradient(const QRect& bounds, std::span<const TRIVERTEX> vertices,
                  std::span<const ULONG> indices, ULONG mode);
    void DibBits(const EMRSTRETCHDIBITS& fixed, std::span<const BYTE> header,
                 std::span<const BYTE> bits);
    void SetDibBits(const EMRSETDIBITSTODEVICE& fixed, std::span<const BYTE> header,
                    std::span<const BYTE> bits);
    void Text(POINT at, UINT options, const RECT* rect, std::span<const WCHAR> text,
              std::span<const INT> dx, FLOAT exScale, FLOAT eyScale);
    void Comment(std::span<const BYTE> data);
    // Adds device pixels of the reference to the bounds, the last pixel
    // named by the rectangle's right and bottom edges.
    void AddBounds(const QRectF& device);
    // The same for an area whose right and bottom edges lie past its pixels.
    void AddArea(const QRectF& device);
    void Forget(const GdiObject* object);
    HENHMETAFILE Close();

  private:
    void Append(DWORD type, std::initializer_list<std::span<const BYTE>> parts);
    template <class T> void AppendFixed(DWORD type, const T& body) {
        Append(type, {std::span(reinterpret_cast<const BYTE*>(&body), sizeof body)});
    }
    // While a metafile is played into this context, records carry the
    // placement in a world transform of their own.
    template <class T>
    void AppendDib(DWORD type, T rec, std::span<const BYTE> header, std::span<const BYTE> bits);
    // The destination, source placement and source DIB of a block transfer,
    // cut to the source's pixels; false when nothing is left.
    bool FillBlt(const QRectF& dest, const BlitSource* source, int bitCount, EMRSTRETCHBLT& rec,
                 std::vector<BYTE>& header, std::vector<BYTE>& bits);
    bool Placing() const;
    void SyncPlacement();
    DWORD HandleFor(GdiObject& object);

    DeviceContext& m_dc;
    std::string m_fileName;
    std::vector<BYTE> m_bytes;
    DWORD m_records = 0;
    std::unordered_map<const GdiObject*, DWORD> m_handles;
    std::vector<bool> m_used;
    QRectF m_bounds;
    bool m_hasBounds = false;
    bool m_hasFrame = false;
    RECT m_frame{};
    std::vector<WCHAR> m_description;
    bool m_placed = false;
    QTransform m_placedTransform;
};

// Removes a deleted object from every recording context's handle table.
void ForgetRecordedObject(const GdiObject* object);

} // namespace orvella::gdi
