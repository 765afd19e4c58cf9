#include "viewer/spool/blank_page.h"

#include "platform/gdi/emf_record_kinds.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/saturate.h"
#include "platform/profile/profile.h"
#include "viewer/core/program_folder.h"
#include "viewer/core/settings_location.h"
#include "viewer/spool/page_entry.h"

namespace {

// Records after which the page is still as white as before: state, objects,
// clipping and path set-up. Anything else is rendered to be sure.
bool DrawsNothing(DWORD type) {
    switch (type) {
    case EMR_HEADER:
    case EMR_EOF:
    case EMR_GDICOMMENT:
    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_ABORTPATH:
    case EMR_CLOSEFIGURE:
        return true;
    default:
        return orvella::gdi::IsStateRecord(type);
    }
}

int StopAtDrawing(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM) {
    return DrawsNothing(record->iType) ? 1 : 0;
}

// Without a drawing record the rendering would be white: no need to make it.
bool HasDrawingRecord(HENHMETAFILE page) {
    return !EnumEnhMetaFile(nullptr, page, StopAtDrawing, nullptr, nullptr);
}

// Renders the page into a white w x h surface and looks for the first pixel
// that is not pure white. A surface that cannot be made keeps the page.
bool RendersWhite(HENHMETAFILE page, int w, int h) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h; // rows top-down, as they are scanned
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP surface = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!dc || !surface) {
        if (surface)
            DeleteObject(surface);
        if (dc)
            DeleteDC(dc);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, surface);
    SetStretchBltMode(dc, COLORONCOLOR);
    RECT rect{0, 0, w, h};
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(dc, page, &rect);
    SelectObject(dc, old); // ends the drawing, so every pixel is in place
    bool white = true;
    const auto* pixels = static_cast<const DWORD*>(bits);
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    for (std::size_t i = 0; i < count; ++i) {
        if ((pixels[i] & 0x00FFFFFF) != 0x00FFFFFF) {
            white = false;
            break;
        }
    }
    DeleteObject(surface);
    DeleteDC(dc);
    return white;
}

} // namespace

BOOL IsBlankPage(HENHMETAFILE page) {
    if (!page)
        return TRUE;
    UINT check = GetPrivateProfileIntA("Marrowin", "bCheckBlankEMF", 1, g_szOptionIniPath);
    WritePrivateProfileStringA("Marrowin", "bCheckBlankEMF", check ? "1" : "0", g_szOptionIniPath);
    if (!check)
        return FALSE;
    ENHMETAHEADER header{};
    if (!GetEnhMetaFileHeader(page, sizeof header, &header) || header.iType != EMR_HEADER ||
        header.dSignature != ENHMETA_SIGNATURE)
        return TRUE;
    ScreenExtent extent;
    if (!FrameInScreenPixels(header.rclFrame, extent))
        return TRUE;
    const int w = orvella::gdi::Saturate(extent.width * 0.5f);
    const int h = orvella::gdi::Saturate(extent.height * 0.5f);
    if (w <= 0 || h <= 0)
        return TRUE;
    if (!HasDrawingRecord(page))
        return TRUE;
    return RendersWhite(page, w, h) ? TRUE : FALSE;
}

void RemoveBlankPages(std::vector<std::string>& names, std::size_t start) {
    for (std::size_t i = names.size(); i-- > start;) {
        HENHMETAFILE page = GetEnhMetaFileA(names[i].c_str());
        if (!page)
            continue;
        if (IsBlankPage(page))
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
        DeleteEnhMetaFile(page);
    }
}

std::string BlankPageFile() {
    return GetModuleRelativePath("blank.emf");
}
