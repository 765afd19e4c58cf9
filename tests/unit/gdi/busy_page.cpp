/*
 * Draws a test page whose coordinates and sizes are mostly fractions of one size, either onto a
 * given DC or into a metafile on disk. Each step selects its own objects, then restores the old
 * ones before deleting its own. The order matters: the clipped background comes first, and the
 * inverting operations come last because they need pixels to work on. Background mode and stretch
 * mode are left changed on the DC.
 */
#include "tests/unit/gdi/busy_page.h"

#include "platform/gdi/gdi.h"

#include <vector>

namespace orvella::test {

namespace {

void Text(HDC dc, int size) {
    struct Face {
        const char16_t* name;
        int height;
        int escapement;
        COLORREF color;
    };
    // Negative heights ask for the character height without internal leading. At size 1200 they
    // are 30, 100, 200 and 60 units.
    const Face faces[] = {
        {u"Arial", -size / 40, 0, RGB(0, 0, 0)},
        {u"Times New Roman", -size / 12, 0, RGB(20, 40, 160)},
        {u"Courier New", -size / 6, 0, RGB(160, 20, 20)},
        {u"Arial", -size / 20, 450, RGB(0, 120, 0)},
    };
    int y = size / 20;
    SetBkMode(dc, TRANSPARENT);
    for (const Face& face : faces) {
        LOGFONTW lf{};
        lf.lfHeight = face.height;
        // Angles are in tenths of a degree, so 450 tilts the line by 45 degrees.
        lf.lfEscapement = lf.lfOrientation = face.escapement;
        lf.lfWeight = FW_NORMAL;
        // The loop stops one short of the array, and the zeroed struct supplies the terminator.
        for (int i = 0; face.name[i] && i < LF_FACESIZE - 1; ++i)
            lf.lfFaceName[i] = face.name[i];
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, face.color);
        const char text[] = "Quick brown fox 0123";
        TextOutA(dc, size / 30, y, text, static_cast<int>(sizeof text - 1));
        // The height is negative, so subtracting it moves down. At size 1200 the lines start at y
        // = 60, 120, 250 and 480.
        y += -face.height + size / 40;
        SelectObject(dc, old);
        DeleteObject(font);
    }
}

void Picture(HDC dc, int size) {
    constexpr int side = 24;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> bits(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            bits[static_cast<std::size_t>(y * side + x)] =
                static_cast<DWORD>((x * 10) << 16 | (y * 10) << 8 | ((x ^ y) * 10));
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, size / 2, size / 2, size / 3, size / 4, 0, 0, side, side, bits.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
    // The same bits are stretched again with HALFTONE, which blends source pixels where
    // COLORONCOLOR just repeats or drops them.
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, size / 10, size * 3 / 5, size / 5, size / 3, 0, 0, side, side, bits.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

void Operations(HDC dc, int size) {
    HBRUSH brush = CreateSolidBrush(RGB(200, 120, 40));
    HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, size / 3, size / 3, size / 2, size / 10, PATINVERT);
    PatBlt(dc, size / 2, size / 5, size / 8, size / 2, DSTINVERT);
    SelectObject(dc, old);
    DeleteObject(brush);
    SetROP2(dc, R2_XORPEN);
    HPEN pen = CreatePen(PS_SOLID, size / 60, RGB(0, 200, 200));
    old = SelectObject(dc, pen);
    MoveToEx(dc, 0, size, nullptr);
    LineTo(dc, size, 0);
    SelectObject(dc, old);
    DeleteObject(pen);
    // The pen's XOR mode would otherwise stay on the DC and affect later lines.
    SetROP2(dc, R2_COPYPEN);
}

void Paths(HDC dc, int size) {
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(90, 0, 140));
    HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    BeginPath(dc);
    const POINT curve[] = {{size / 10, size * 9 / 10},
                           {size / 3, size / 2},
                           {size * 2 / 3, size},
                           {size * 9 / 10, size * 7 / 10}};
    MoveToEx(dc, curve[0].x, curve[0].y, nullptr);
    // PolyBezierTo starts from the current position, so the first point goes to MoveToEx and only
    // three are passed here.
    PolyBezierTo(dc, curve + 1, 3);
    LineTo(dc, size * 9 / 10, size * 9 / 10);
    // Closing joins the curve's end to its start, and the ellipse then forms a separate figure in
    // the same path.
    CloseFigure(dc);
    Ellipse(dc, size * 3 / 5, size / 10, size * 9 / 10, size * 2 / 5);
    EndPath(dc);
    StrokeAndFillPath(dc);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(hatch);
}

void Clipped(HDC dc, int size) {
    SaveDC(dc);
    HRGN round = CreateEllipticRgn(size / 4, size / 4, size * 3 / 4, size * 3 / 4);
    SelectClipRgn(dc, round);
    // SelectClipRgn works on a copy, so the region can be deleted at once.
    DeleteObject(round);
    HBRUSH brush = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 90, 0));
    RECT all{0, 0, size, size};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // -1 restores the latest SaveDC, which removes the clip before the next step draws.
    RestoreDC(dc, -1);
}

} // namespace

void DrawBusyPage(HDC dc, int size) {
    Clipped(dc, size);
    Picture(dc, size);
    Paths(dc, size);
    Text(dc, size);
    Operations(dc, size);
}

bool WriteBusyPage(const std::string& path, int size) {
    // The desktop's 1920 x 1080 pixels measure 508 x 286 mm.
    RECT frame{0, 0, size * 50800 / 1920, size * 28600 / 1080};
    HDC meta = CreateEnhMetaFileA(nullptr, path.c_str(), &frame, nullptr);
    if (!meta)
        return false;
    DrawBusyPage(meta, size);
    HENHMETAFILE hemf = CloseEnhMetaFile(meta);
    // This frees only the handle; the file at path remains.
    return hemf && DeleteEnhMetaFile(hemf);
}

} // namespace orvella::test
