// Page selection: by index, again after a change, and by a click.
#include "framework/gdi/dc.h"
#include "viewer/core/pellix_app.h"
#include "viewer/frame/main_frame.h"
#include "viewer/view/pellix_view.h"
#include "viewer/view/status_text.h"

// Makes the page's sheet current and frames its cell. On FALSE nothing has changed, as every check
// comes before the first assignment. Repainting and the status text are left to the caller.
BOOL CPellixView::SelectPage(int index) {
    int sheets = GetSheetCount();
    if (m_nCurrentSheet < 0 || m_nCurrentSheet >= sheets)
        return FALSE;
    SheetLayout layout = GetLayout();
    int sheet = 0;
    CellPosition cell;
    if (!LocatePage(layout, index, &sheet, &cell))
        return FALSE;
    CSize size = GetSheetPixelSize();
    m_nCurrentSheet = sheet;
    m_nSelectedPage = index;
    // Measured from the sheet's corner at the current zoom, so it goes stale when the zoom, the
    // mode or the page order changes; ReselectPage then renews it.
    m_rectSelected = GetCellRect(CRect(0, 0, size.cx, size.cy),
                                 GetSheetGrid(layout.pagesPerSheet, layout.landscapePages), cell);
    return TRUE;
}

void CPellixView::ReselectPage() {
    if (m_nSelectedPage < 0) {
        m_rectSelected.SetRectEmpty();
    } else {
        // This must agree with LocatePage. With 4 pages per sheet, page index 5 is on sheet 1, or
        // on sheet 5 when pages repeat.
        int sheetOfPage = m_bRepeatPages ? m_nSelectedPage : m_nSelectedPage / m_nUpInOneSheet;
        // SelectPage switches to the page's sheet, so calling it for a page on another sheet would
        // pull the view away from the one being shown.
        if (m_nCurrentSheet == sheetOfPage) {
            if (!SelectPage(m_nSelectedPage)) {
                m_rectSelected.SetRectEmpty();
                m_nSelectedPage = -1;
            }
        } else {
            // Still selected for the status text and the page commands.
            m_rectSelected.SetRectEmpty();
        }
    }
    UpdateStatusText();
}

void CPellixView::OnLButtonDown(UINT, CPoint point) {
    HitTestPage(point);
}

void CPellixView::HitTestPage(CPoint point) {
    {
        // Turns the window position into sheet pixels by adding the scroll offset: scrolled down
        // by 300, a click at y 50 becomes 350. The block gives the window's DC back before the
        // rest runs.
        CClientDC dc(this);
        OnPrepareDC(&dc);
        dc.DPtoLP(&point);
    }
    if (!GetPellixApp() || m_nCurrentSheet < 0 || m_nCurrentSheet >= GetSheetCount())
        return;
    SheetLayout layout = GetLayout();
    SheetGrid grid = GetSheetGrid(layout.pagesPerSheet, layout.landscapePages);
    if (grid.rows <= 0 || grid.cols <= 0)
        return;
    CSize size = GetSheetPixelSize();
    CRect sheet(0, 0, size.cx, size.cy);
    for (int row = 0; row < grid.rows; ++row) {
        for (int col = 0; col < grid.cols; ++col) {
            CRect cell = GetCellRect(sheet, grid, {row, col});
            // PtInRect leaves out the right and bottom edges, so a point on a shared border
            // belongs to one cell only. A click outside the grid matches no cell and keeps the
            // selection.
            if (!cell.PtInRect(point))
                continue;
            int page = PageOfCell(layout, m_nCurrentSheet, {row, col});
            if (page >= 0 && page < layout.pageCount) {
                m_nSelectedPage = page;
                m_rectSelected = cell;
            } else {
                // A click on an empty cell after the last page clears the selection.
                m_nSelectedPage = -1;
                m_rectSelected.SetRectEmpty();
            }
            // A full repaint moves the frame.
            Invalidate(TRUE);
            UpdateStatusText();
            return;
        }
    }
}

void CPellixView::UpdateStatusText() {
    CPellixApp* app = GetPellixApp();
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!app || !frame)
        return;
    PageStatus status{GetPageCount(), m_nSelectedPage, app->m_nPaperWidth, app->m_nPaperHeight,
                      app->m_strFormName};
    frame->SetStatusPaneText(1, PagePaneText(status));
    std::string sheet = SheetPaneText(m_nCurrentSheet, GetSheetCount());
    // With no valid sheet the text is empty and pane 2 keeps what it showed before.
    if (!sheet.empty())
        frame->SetStatusPaneText(2, sheet);
}
