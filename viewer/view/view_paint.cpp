// Painting the current sheet on screen and sheets on paper.
#include "framework/gdi/dc.h"
#include "framework/print/print_info.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/user/system_metrics.h"
#include "viewer/core/debug_log.h"
#include "viewer/core/pellix_app.h"
#include "viewer/frame/main_frame.h"
#include "viewer/view/pellix_view.h"

#include <algorithm>

namespace {

// The bands around a sheet larger than the window are empty; filled turned
// over, they would cover the sheet.
void FillAround(CDC* dc, const CRect& band, COLORREF color) {
    if (!band.IsRectEmpty())
        dc->FillSolidRect(band, color);
}

// Bytes of the off-screen sheet copied to the window at a time. The copy's
// temporary images then stay small enough for the allocator to reuse; as
// large as the sheet they were mapped and faulted in afresh on every paint,
// which took longer than drawing the sheet.
constexpr LONG kCopyBandBytes = 64 * 1024;

// The shown part of the sheet in bands of rows, all within one paint.
void CopyShownPart(CDC* dc, const CDC& image, const CRect& shown) {
    const LONG rows = std::max<LONG>(1, kCopyBandBytes / (shown.Width() * 4));
    for (LONG top = shown.top; top < shown.bottom; top += rows)
        dc->BitBlt(shown.left, top, shown.Width(), std::min(rows, shown.bottom - top), &image,
                   shown.left, top, SRCCOPY);
}

} // namespace

BOOL CPellixView::OnEraseBkgnd(CDC* dc) {
    // Only around the sheet: the sheet itself is covered by its image.
    CRect client;
    GetClientRect(&client);
    CPoint scroll = GetScrollPosition();
    CSize sheet = GetSheetPixelSize();
    if (m_nCurrentSheet < 0 || m_nCurrentSheet >= GetSheetCount())
        sheet = {};
    COLORREF grey = GetSysColor(COLOR_BTNSHADOW);
    LONG right = sheet.cx - scroll.x;
    LONG bottom = sheet.cy - scroll.y;
    FillAround(dc, CRect(right, client.top, client.right, client.bottom), grey);
    FillAround(dc, CRect(client.left, bottom, right, client.bottom), grey);
    return TRUE;
}

void CPellixView::OnDraw(CDC* dc) {
    if (!GetPellixApp())
        return;
    CRect client;
    GetClientRect(&client);
    COLORREF grey = GetSysColor(COLOR_BTNSHADOW);
    if (m_nCurrentSheet < 0 || m_nCurrentSheet >= GetSheetCount()) {
        CPoint scroll = GetScrollPosition();
        dc->FillSolidRect(
            CRect(scroll.x, scroll.y, scroll.x + client.right, scroll.y + client.bottom), grey);
        return;
    }
    CSize size = GetSheetPixelSize();
    int saved = dc->SaveDC();
    {
        // One off-screen image, so the window never shows half a sheet.
        CMemoryDC image(dc, size.cx, size.cy);
        if (image.IsValid()) {
            DrawSheet(&image, m_nCurrentSheet, CRect(0, 0, size.cx, size.cy));
            // Only what the window shows of a zoomed sheet is copied.
            CPoint scroll = GetScrollPosition();
            CRect shown(std::min(scroll.x, size.cx), std::min(scroll.y, size.cy),
                        std::min(scroll.x + client.right, size.cx),
                        std::min(scroll.y + client.bottom, size.cy));
            if (!shown.IsRectEmpty())
                CopyShownPart(dc, image, shown);
        }
    }
    dc->RestoreDC(saved);
    // The client rectangle in logical coordinates as it stands; the
    // background erase covers what a scrolled view leaves.
    dc->FillSolidRect(CRect(0, 0, client.right, 2), grey);
    dc->FillSolidRect(CRect(0, 0, 2, client.bottom), grey);
    FillAround(dc, CRect(size.cx, client.top, client.right, client.bottom), grey);
    FillAround(dc, CRect(client.left, size.cy, client.right, client.bottom), grey);
    SetScrollSizes(MM_TEXT, size);
    if (!m_rectSelected.IsRectEmpty()) {
        CPen blue(PS_SOLID, 5, RGB(0, 0, 255));
        HGDIOBJ old = dc->SelectObject(blue);
        const CRect& r = m_rectSelected;
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.right, r.top);
        dc->LineTo(r.right, r.bottom);
        dc->LineTo(r.left, r.bottom);
        dc->LineTo(r.left, r.top);
        dc->SelectObject(old);
    }
}

BOOL CPellixView::DrawSheet(CDC* dc, int sheet, const CRect& rect) {
    CPellixApp* app = GetPellixApp();
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!app || !frame)
        return FALSE;
    SheetLayout layout = GetLayout();
    int first = FirstPageOfSheet(layout, sheet);
    if (first < 0 || first >= layout.pageCount)
        return FALSE;
    dc->FillSolidRect(rect, RGB(255, 255, 255));
    // The decorations (page numbers, border lines, watermark) join here.
    for (const SheetCell& cell : WalkSheetCells(layout, rect, first)) {
        const PageEntry& page = (*app->m_nGlobalEnhMetaAry)[cell.page];
        CRect placed =
            PlacePageInCell(cell.rect, page.width, page.height, frame->m_dlgOptions.m_nMarginType);
        DrawPageImage(dc, cell.page, placed);
    }
    return TRUE;
}

BOOL CPellixView::DrawPageImage(CDC* dc, int page, const CRect& rect) {
    CPellixApp* app = GetPellixApp();
    if (!dc || !dc->GetSafeHdc() || !app || page < 0 ||
        page >= static_cast<int>(app->m_nGlobalEnhMetaAry->size()))
        return FALSE;
    // The page list keeps the metafile; a page that cannot be drawn stays white.
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    Gdiplus::GraphicsState state = graphics.Save();
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    Gdiplus::Metafile image((*app->m_nGlobalEnhMetaAry)[page].metafile, FALSE);
    graphics.DrawImage(&image, rect.left, rect.top, rect.Width(), rect.Height());
    graphics.Restore(state);
    return TRUE;
}

BOOL CPellixView::OnPreparePrinting(CPrintInfo* info) {
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<UINT>(GetSheetCount()));
    return DoPreparePrinting(info);
}

void CPellixView::OnPrint(CDC* dc, CPrintInfo* info) {
    const CRect& r = info->m_rectDraw;
    WriteDebugLog("OnPrint: Current Page=%d, MaxPage Page=%d, m_nUpInOneSheet=%d, "
                  "pInfo->m_rectDraw=[%d,%d,%d,%d]\n",
                  static_cast<int>(info->m_nCurPage) - 1, static_cast<int>(info->GetMaxPage()),
                  m_nUpInOneSheet, r.left, r.top, r.right, r.bottom);
    int saved = dc->SaveDC();
    DrawSheet(dc, static_cast<int>(info->m_nCurPage) - 1, r);
    dc->RestoreDC(saved);
}
