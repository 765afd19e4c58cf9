/*
 * Draws a page in memory and saves it as a BMP. LW_CreateDibBitmap looks for a size that can be
 * allocated, plays the metafile into that bitmap, turns it grey if asked and leaves the depth
 * conversion to CDibBitmap::SaveAsBmp. The bitmap is selected into the memory context only while
 * drawing, and is released from it before its pixels are changed or read.
 */
#include "viewer/export/memory_bmp.h"

#include "platform/dib/grey.h"
#include "platform/gdi/bitblt.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/playback.h"
#include "platform/gdi/state.h"
#include "viewer/core/debug_log.h"
#include "viewer/export/dib_bitmap.h"
#include "viewer/export/gdi_scope.h"

namespace {

using namespace orvella::raster;

void DrawPage(HDC dc, HENHMETAFILE hemf, const RECT& rect) {
    SetStretchBltMode(dc, COLORONCOLOR);
    // A new bitmap has no defined content and a metafile need not paint everything, so the page is
    // made white first.
    PatBlt(dc, 0, 0, rect.right, rect.bottom, WHITENESS);
    PlayEnhMetaFile(dc, hemf, &rect);
}

void TurnGrey(HBITMAP handle) {
    if (auto bitmap = orvella::gdi::Find<orvella::gdi::Bitmap>(handle))
        orvella::dib::ConvertToGrey(bitmap->image);
}

} // namespace

int LW_CreateDibBitmap(HENHMETAFILE hemf, const RECT& rect, int nBitsPerPixel,
                       const char* destination, int m_bIsGrayscale) {
    ScreenDc screen(GetDC(nullptr));
    ScopedDc memory(screen ? CreateCompatibleDC(screen.get()) : nullptr);
    screen.reset();
    CDibBitmap bitmap;
    RECT page{0, 0, rect.right, rect.bottom};
    // Any failure halves the page, not just a lack of memory, until a side reaches 0: 5000 x 3 is
    // followed by 2500 x 1 and then stops. Without a memory context the loop does not run, and the
    // handle test below returns 0.
    while (memory && page.right > 0 && page.bottom > 0) {
        LOG_POSITION();
        if (nBitsPerPixel ? bitmap.Create(page.right, page.bottom, nBitsPerPixel)
                          : bitmap.CreateCompatible(page.right, page.bottom, nullptr))
            break;
        WriteDebugLog("[Error] Create and CreateCompatible, width=%d,height=%d,nBitsPerPixel=%d\n",
                      page.right, page.bottom, nBitsPerPixel);
        page.right /= 2;
        page.bottom /= 2;
    }
    if (!bitmap.GetSafeHandle())
        return 0;
    {
        // The block ends the selection before the bitmap is turned grey and saved; GetDIBits
        // requires a bitmap that is not selected into a context.
        ScopedSelection selected(memory.get(), bitmap.GetSafeHandle());
        if (!selected)
            return 0;
        WriteDebugLog("%s:%d,width=%d,height=%d,nBitsPerPixel=%d\n", __FILE__, __LINE__, page.right,
                      page.bottom, nBitsPerPixel);
        DrawPage(memory.get(), hemf, page);
        LOG_POSITION();
    }
    if (m_bIsGrayscale)
        TurnGrey(bitmap.GetSafeHandle());
    if (!bitmap.SaveAsBmp(destination))
        return 0;
    WriteDebugLog("[%s] Create '%s'\n", "Success", destination);
    return 1;
}
