/*
 * Forwards drawing calls to the platform's device context functions and ties the life of handles
 * to objects. CDC does not delete its handle; CDeviceDC and CMemoryDC do so in their destructors,
 * and CClientDC sets the handle in its constructor and leaves the deletion to CDeviceDC. A context
 * that could not be made holds a null handle, which callers test before drawing.
 */
#include "framework/gdi/dc.h"

#include "framework/window/wnd.h"
#include "platform/gdi/gdi.h"

#include <QWidget>

int CDC::SaveDC() {
    return ::SaveDC(m_hDC);
}

BOOL CDC::RestoreDC(int savedDC) {
    return ::RestoreDC(m_hDC, savedDC);
}

CPoint CDC::SetViewportOrg(CPoint origin) {
    CPoint old;
    SetViewportOrgEx(m_hDC, origin.x, origin.y, &old);
    return old;
}

CPoint CDC::GetViewportOrg() const {
    CPoint origin;
    GetViewportOrgEx(m_hDC, &origin);
    return origin;
}

void CDC::DPtoLP(CPoint* point) const {
    ::DPtoLP(m_hDC, point, 1);
}

void CDC::LPtoDP(CPoint* point) const {
    ::LPtoDP(m_hDC, point, 1);
}

int CDC::GetDeviceCaps(int index) const {
    return ::GetDeviceCaps(m_hDC, index);
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(m_hDC, &rect, brush);
    // The brush was not selected into the context, so it can go at once.
    DeleteObject(brush);
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    return ::SelectObject(m_hDC, object);
}

CPoint CDC::MoveTo(int x, int y) {
    CPoint old;
    MoveToEx(m_hDC, x, y, &old);
    return old;
}

BOOL CDC::LineTo(int x, int y) {
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, const CDC* source, int xSource, int ySource,
                 DWORD rop) {
    // A null source passes a null handle, for raster operations that read no source.
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSource, ySource,
                    rop);
}

CDeviceDC::CDeviceDC(QPaintDevice* device, int width, int height, int dpiX, int dpiY, bool printing)
    : CDC(orvella::gdi::CreateDCForPaintDevice(device, width, height, dpiX, dpiY), printing) {
    // Window drawing is aliased, as the system's is.
    if (m_hDC && !printing)
        orvella::gdi::SetAntialiasing(m_hDC, false);
}

CDeviceDC::~CDeviceDC() {
    if (m_hDC)
        DeleteDC(m_hDC);
}

CClientDC::CClientDC(CWnd* window) {
    QWidget* client = window ? window->GetClientWidget() : nullptr;
    if (!client)
        return;
    m_hDC = orvella::gdi::CreateDCForPaintDevice(client, client->width(), client->height(),
                                                 client->logicalDpiX(), client->logicalDpiY());
    if (m_hDC)
        orvella::gdi::SetAntialiasing(m_hDC, false);
}

CMemoryDC::CMemoryDC(const CDC* reference, int width, int height)
    : CDC(CreateCompatibleDC(reference ? reference->m_hDC : nullptr)) {
    if (!m_hDC || width <= 0 || height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows top-down: for 200 rows biHeight is -200 and row 0 is the
    // top one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_bitmap)
        m_oldBitmap = ::SelectObject(m_hDC, m_bitmap);
}

CMemoryDC::~CMemoryDC() {
    // A bitmap cannot be deleted properly while it is selected, so the old one goes back first and
    // the context is deleted last.
    if (m_bitmap) {
        ::SelectObject(m_hDC, m_oldBitmap);
        DeleteObject(m_bitmap);
    }
    if (m_hDC)
        DeleteDC(m_hDC);
}

CPen::CPen(int style, int width, COLORREF color) : m_hPen(CreatePen(style, width, color)) {}

CPen::~CPen() {
    // The pen must be selected out of its context before this runs.
    DeleteObject(m_hPen);
}
