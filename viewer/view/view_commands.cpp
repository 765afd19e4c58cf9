// The view's commands and their enable and check rules.
#include "framework/app/afx_message_box.h"
#include "platform/user/message_box.h"
#include "viewer/core/pellix_app.h"
#include "viewer/frame/goto_page_dlg.h"
#include "viewer/res/command_ids.h"
#include "viewer/res/strings.h"
#include "viewer/view/annotate_check.h"
#include "viewer/view/pellix_view.h"

#include <cstdio>

// The handlers capture the view and read its state when they run, so they follow a changed page
// list without being registered again.
void CPellixView::AddNavigationCommands() {
    const int last = static_cast<int>(kZoomTable.size()) - 1;
    AddCommand(ID_FIRST_PAGE, [this] { GoToSheet(0); });
    AddCommand(ID_PREVIOUS_PAGE, [this] { GoToSheet(m_nCurrentSheet - 1); });
    AddCommand(ID_NEXT_PAGE, [this] { GoToSheet(m_nCurrentSheet + 1); });
    AddCommand(ID_LAST_PAGE, [this] { GoToSheet(GetSheetCount() - 1); });
    AddCommand(ID_GOTO_PAGE, [this] { OnGotoPage(); });
    AddCommand(ID_ZOOM_OUT, [this] { OnZoom(m_nZoomIndex - 1); });
    AddCommand(ID_ZOOM_NORMAL, [this] { OnZoom(kZoomNormalIndex); });
    AddCommand(ID_ZOOM_IN, [this] { OnZoom(m_nZoomIndex + 1); });
    AddCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    AddCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(); });
    AddCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });

    // Earlier sheets stay reachable after pages went away under the view.
    auto notFirst = [this](CCmdUI* ui) { ui->Enable(m_nCurrentSheet > 0); };
    // With no sheets the right side is -1, so a current sheet of 0 or -1 disables both commands.
    // With 3 sheets, sheet 2 is the last and 2 < 2 fails.
    auto notLast = [this](CCmdUI* ui) { ui->Enable(m_nCurrentSheet < GetSheetCount() - 1); };
    auto anySheet = [this](CCmdUI* ui) { ui->Enable(GetSheetCount() > 0); };
    AddUpdateHandler(ID_FIRST_PAGE, notFirst);
    AddUpdateHandler(ID_PREVIOUS_PAGE, notFirst);
    AddUpdateHandler(ID_NEXT_PAGE, notLast);
    AddUpdateHandler(ID_LAST_PAGE, notLast);
    for (UINT id : {ID_GOTO_PAGE, ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
        AddUpdateHandler(id, anySheet);
    // OnZoom stores its index unchecked; these rules keep the step commands inside kZoomTable,
    // with Zoom Out off at index 0 and Zoom In off at the last entry.
    AddUpdateHandler(ID_ZOOM_OUT,
                     [this](CCmdUI* ui) { ui->Enable(GetSheetCount() > 0 && m_nZoomIndex > 0); });
    AddUpdateHandler(ID_ZOOM_NORMAL, [this](CCmdUI* ui) {
        ui->Enable(GetSheetCount() > 0 && m_nZoomIndex != kZoomNormalIndex);
    });
    AddUpdateHandler(ID_ZOOM_IN, [this, last](CCmdUI* ui) {
        ui->Enable(GetSheetCount() > 0 && m_nZoomIndex < last);
    });
}

void CPellixView::AddLayoutCommands() {
    const std::pair<UINT, int> modes[] = {{ID_PRINT_1_UP, 1}, {ID_PRINT_2_UP, 2},
                                          {ID_PRINT_4_UP, 4}, {ID_PRINT_6_UP, 6},
                                          {ID_PRINT_8_UP, 8}, {ID_PRINT_16_UP, 16}};
    for (const auto& mode : modes) {
        const UINT id = mode.first;
        const int pagesPerSheet = mode.second;
        // Captured by value, since the loop's variables are gone when the command runs.
        AddCommand(id, [this, pagesPerSheet] { OnPagesPerSheet(pagesPerSheet); });
        AddUpdateHandler(id, [this, pagesPerSheet](CCmdUI* ui) {
            ui->Enable(GetSheetCount() > 0);
            ui->SetCheck(m_nUpInOneSheet == pagesPerSheet);
        });
    }
    AddCommand(ID_PAGE_ORDERING, [this] { OnPageOrdering(); });
    AddUpdateHandler(ID_PAGE_ORDERING, [this](CCmdUI* ui) {
        // One or two cells form a single row or column, where across and down give the same order.
        ui->Enable(GetSheetCount() > 0 && m_nUpInOneSheet > 2);
        ui->SetCheck(m_bOrderDown);
    });
    AddCommand(ID_PAGE_REPEAT, [this] { OnPageRepeat(); });
    AddUpdateHandler(ID_PAGE_REPEAT, [this](CCmdUI* ui) {
        // With one page per sheet there is no second cell to repeat the page in.
        ui->Enable(GetSheetCount() > 0 && m_nUpInOneSheet != 1);
        ui->SetCheck(m_bRepeatPages);
    });
}

void CPellixView::OnGotoPage() {
    int sheets = GetSheetCount();
    if (sheets <= 0)
        return;
    char prompt[256] = {};
    // The user sees sheets counted from 1, and the typed number is read the same way. A loaded
    // prompt must keep both %d.
    std::snprintf(prompt, sizeof prompt,
                  LoadStringOr(IDS_GOTO_PROMPT, "Current Page:%d, Count Page:%d").c_str(),
                  m_nCurrentSheet + 1, sheets);
    CGotoPageDlg dialog;
    dialog.m_strInfo = prompt;
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog takes any number; the sheet range is kept here.
    long long target = static_cast<long long>(dialog.m_nPage) - 1;
    // The wider type lets 1 be taken from the smallest int without overflow. With 5 sheets, an
    // entry of 99 becomes 98 and then 4; an entry of 0 becomes -1 and then 0.
    if (target > sheets - 1)
        target = sheets - 1;
    if (target < 0)
        target = 0;
    GoToSheet(static_cast<int>(target));
}

// Takes an index into kZoomTable, not a percentage. The selection rectangle is kept in sheet
// pixels, so it is worked out again for the new size before the redraw.
void CPellixView::OnZoom(int zoomIndex) {
    m_nZoomIndex = zoomIndex;
    ReselectPage();
    RedrawAll();
}

// The mode is stored first, so that GoToSheet already works with the new layout. The view returns
// to the first sheet because a sheet number means other pages in another mode: sheet 2 starts at
// page index 8 with 4 pages per sheet, but at 4 with 2. The printer settings follow last, and only
// when there is an application object.
void CPellixView::OnPagesPerSheet(int pagesPerSheet) {
    m_nUpInOneSheet = pagesPerSheet;
    GoToSheet(0);
    if (CPellixApp* app = GetPellixApp())
        app->m_printerSettings.FollowPagesPerSheet(pagesPerSheet, app->m_bLandscapePages);
}

// Runs the whole mode change again, so the view also goes back to the first sheet. A value that is
// no mode changes nothing.
void CPellixView::ReapplyPagesPerSheet() {
    if (IsPagesPerSheetMode(m_nUpInOneSheet))
        OnPagesPerSheet(m_nUpInOneSheet);
}

void CPellixView::OnPageOrdering() {
    if (IsAnnotateDialogOpen())
        return;
    // Pages stay on their sheet and only change cells, so the current sheet is kept. In a 2 x 2
    // grid, page index 1 moves from the top right to the bottom left, and the selection frame must
    // follow it.
    m_bOrderDown = !m_bOrderDown;
    ReselectPage();
    RedrawAll();
}

void CPellixView::OnPageRepeat() {
    if (IsAnnotateDialogOpen())
        return;
    // Repeating changes which sheet a page is on: with 4 pages per sheet, page index 5 moves from
    // sheet 1 to sheet 5. The old sheet number no longer fits, so the view starts again at the
    // first.
    m_bRepeatPages = !m_bRepeatPages;
    GoToSheet(0);
}

// More than a query: it also tells the user to close the dialog. Call it only when a command is
// about to act, and before changing any state; on TRUE the caller must give up.
BOOL CPellixView::IsAnnotateDialogOpen() {
    if (!FindAnnotateDialog())
        return FALSE;
    AfxMessageBox(LoadStringOr(IDS_ANNOTATE_OPEN,
                               "'Annotate Document' is running, please close that "
                               "dialog before you use this function."),
                  MB_OK | MB_ICONSTOP);
    return TRUE;
}
