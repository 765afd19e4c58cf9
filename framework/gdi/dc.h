// Device contexts of the platform's drawing layer, as windows, off-screen
// images and printer pages are painted: a wrapper of the handle with the
// calls the views use, and the contexts that own their handles.
#pragma once

#include "framework/window/geometry.h"

class CWnd;
class QPaintDevice;

class CDC {
  public:
    CDC() = default;
    // Wraps hdc without taking it over.
    explicit CDC(HDC hdc, bool printing = false) : m_hDC(hdc), m_bPrinting(printing) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL IsPrinting() const { return m_bPrinting; }

    int SaveDC();
    BOOL RestoreDC(int savedDC);
    // Device point = logical point + viewport origin. Returns the old origin.
    CPoint SetViewportOrg(CPoint origin);
    CPoint GetViewportOrg() const;
    void DPtoLP(CPoint* point) const;
    void LPtoDP(CPoint* point) const;
    int GetDeviceCaps(int index) const;

    void FillSolidRect(const CRect& rect, COLORREF color);
    // Returns the object it replaces.
    HGDIOBJ SelectObject(HGDIOBJ object);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL BitBlt(int x, int y, int width, int height, const CDC* source, int xSource, int ySource,
                DWORD rop);

    HDC m_hDC = nullptr;

  protected:
    bool m_bPrinting = false;
};

// A context on a Qt paint device: a window's client area while it paints,
// or a printer page. It ends its drawing and deletes its handle when it goes.
class CDeviceDC : public CDC {
  public:
    CDeviceDC(QPaintDevice* device, int width, int height, int dpiX, int dpiY, bool printing);
    ~CDeviceDC() override;

  protected:
    CDeviceDC() = default;
};

// The client area of a window, for painting it or converting its points.
class CClientDC : public CDeviceDC {
  public:
    explicit CClientDC(CWnd* window);
};

// A memory context with a top-down 32-bit device-independent bitmap of
// width x height selected into it, compatible with reference. The engine
// draws fastest on that depth, and copies from it need no turning over.
class CMemoryDC : public CDC {
  public:
    CMemoryDC(const CDC* reference, int width, int height);
    ~CMemoryDC() override;
    // False when the context or the bitmap could not be made.
    bool IsValid() const { return m_bitmap != nullptr; }

  private:
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
};

// A pen that deletes itself; select it into a context for lines.
class CPen {
  public:
    CPen(int style, int width, COLORREF color);
    ~CPen();
    CPen(const CPen&) = delete;
    CPen& operator=(const CPen&) = delete;
    operator HGDIOBJ() const { return m_hPen; }

  private:
    HPEN m_hPen;
};
