/*
 * Measures a page's frame in screen pixels and opens its metafile. LoadPageEntry checks the header
 * read straight from the file and the resulting size before it opens the metafile, so a refused
 * page leaves no handle to close.
 */
#include "viewer/spool/page_entry.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/saturate.h"

#include <cstdio>
#include <memory>

BOOL FrameInScreenPixels(const RECTL& frame, ScreenExtent& extent) {
    HDC screen = GetDC(nullptr);
    if (!screen)
        return FALSE;
    const float horzSize = static_cast<float>(GetDeviceCaps(screen, HORZSIZE));
    const float horzRes = static_cast<float>(GetDeviceCaps(screen, HORZRES));
    const float vertSize = static_cast<float>(GetDeviceCaps(screen, VERTSIZE));
    const float vertRes = static_cast<float>(GetDeviceCaps(screen, VERTRES));
    ReleaseDC(nullptr, screen);
    // These values become divisors below, so a zero must be refused here.
    if (horzSize <= 0 || horzRes <= 0 || vertSize <= 0 || vertRes <= 0)
        return FALSE;
    auto span = [](LONG from, LONG to) {
        return static_cast<float>(static_cast<long long>(to) - from);
    };
    // The divisor is hundredths of a millimetre per pixel. A screen 320 mm and 1280 pixels wide
    // gives 25, so a frame 20000 wide measures 800.5.
    extent.width = span(frame.left, frame.right) / (horzSize * 100 / horzRes) + 0.5f;
    extent.height = span(frame.top, frame.bottom) / (vertSize * 100 / vertRes) + 0.5f;
    return TRUE;
}

BOOL LoadPageEntry(const std::string& path, PageEntry& entry) {
    ENHMETAHEADER header{};
    {
        // The block's end closes the file before GetEnhMetaFileA opens it by path.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             std::fclose);
        if (!file)
            return FALSE;
        // A shorter file leaves the rest zero, which the checks below refuse.
        (void)!std::fread(&header, 1, sizeof header, file.get());
    }
    if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE)
        return FALSE;
    ScreenExtent extent;
    if (!FrameInScreenPixels(header.rclFrame, extent))
        return FALSE;
    entry.width = orvella::gdi::Saturate(extent.width);
    entry.height = orvella::gdi::Saturate(extent.height);
    if (entry.width <= 0 || entry.height <= 0)
        return FALSE;
    entry.metafile = GetEnhMetaFileA(path.c_str());
    return entry.metafile != nullptr;
}
