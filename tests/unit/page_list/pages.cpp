/*
 * Records metafile pages for the tests and turns metafiles into images that can be measured.
 * RecordMarkedPage draws through RecordPage, which creates and closes the device contexts;
 * RenderFile opens a file and plays it through RenderPage on a Canvas. RegionDifference and InkIn
 * then work on the images alone. Handles opened here are also closed here, while the one given to
 * RenderPage stays the caller's.
 */
#include "tests/unit/page_list/pages.h"

#include "tests/unit/gdi/canvas.h"

namespace orvella::test {

bool RecordPage(const std::string& path, const RECT& frame, int dpi,
                const std::function<void(HDC)>& draw) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION | DM_PAPERWIDTH | DM_PAPERLENGTH;
    mode.dmPrintQuality = mode.dmYResolution = static_cast<SHORT>(dpi);
    // Paper sizes are in tenths of a millimetre and frames in hundredths: 21000 becomes 2100.
    mode.dmPaperWidth = static_cast<SHORT>((frame.right - frame.left) / 10);
    mode.dmPaperLength = static_cast<SHORT>((frame.bottom - frame.top) / 10);
    HDC reference = CreateDCA(nullptr, "page printer", nullptr, &mode);
    HDC dc = CreateEnhMetaFileA(reference, path.c_str(), &frame, "tests\0page\0");
    draw(dc);
    // Closing ends the recording and makes dc invalid.
    HENHMETAFILE page = CloseEnhMetaFile(dc);
    DeleteDC(reference);
    if (!page)
        return false;
    // This frees the handle; the file on disk stays.
    DeleteEnhMetaFile(page);
    return true;
}

bool RecordMarkedPage(const std::string& path, int index, const RECT& frame, int dpi) {
    return RecordPage(path, frame, dpi, [&](HDC dc) {
        // An inch is 2540 frame units: 21000 * 96 / 2540 gives 793 pixels.
        const int w = (frame.right - frame.left) * dpi / 2540;
        const int h = (frame.bottom - frame.top) * dpi / 2540;
        static const COLORREF colours[] = {RGB(220, 30, 30), RGB(30, 160, 30), RGB(30, 30, 220),
                                           RGB(200, 160, 0), RGB(160, 0, 160), RGB(0, 150, 150)};
        HBRUSH band = CreateSolidBrush(colours[index % 6]);
        // Index 0 starts one eighth down, index 5 six eighths.
        const int top = h / 8 * (index % 6 + 1);
        RECT r{w / 10, top, w - w / 10, top + h / 8};
        FillRect(dc, &r, band);
        DeleteObject(band);
        HPEN pen = CreatePen(PS_SOLID, std::max(2, dpi / 30), RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        // Without the empty brush the rectangle would paint over the band.
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, w / 20, h / 20, w - w / 20, h - h / 20);
        MoveToEx(dc, w / 20, h / 20, nullptr);
        LineTo(dc, w - w / 20, h - h / 20);
        SelectObject(dc, old);
        DeleteObject(pen);
    });
}

QImage RenderPage(HENHMETAFILE page, int width, int height) {
    Canvas canvas(width, height);
    // The page is stretched to fill this rectangle, so callers choose its proportions.
    RECT all{0, 0, width, height};
    PlayEnhMetaFile(canvas.dc(), page, &all);
    return canvas.Image();
}

QImage RenderFile(const std::string& path, int width, int height) {
    HENHMETAFILE page = GetEnhMetaFileA(path.c_str());
    if (!page)
        return {};
    QImage image = RenderPage(page, width, height);
    DeleteEnhMetaFile(page);
    return image;
}

double RegionDifference(const QImage& image, const QRect& region, const QImage& picture) {
    return MeanDifference(image.copy(region), picture, 64);
}

int InkIn(const QImage& image, const QRect& region) {
    int ink = 0;
    // Bounds are inclusive, and a region without area gives 0.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

RECT FrameOf(const std::string& path) {
    // Zeroed, so a file that cannot be opened yields an empty frame.
    ENHMETAHEADER header{};
    HENHMETAFILE page = GetEnhMetaFileA(path.c_str());
    if (page) {
        GetEnhMetaFileHeader(page, sizeof header, &header);
        DeleteEnhMetaFile(page);
    }
    return header.rclFrame;
}

} // namespace orvella::test
