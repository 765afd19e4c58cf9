/*
 * Sets up the view, counts and measures its sheets and moves between them. The page count is read
 * from the application's page list at each call, so sheet counts and layouts follow a changed
 * list. GoToSheet settles the sheet number first, then the selection, then the redraw.
 */
#include "viewer/view/pellix_view.h"

#include "framework/doc/document.h"
#include "platform/profile/profile.h"
#include "viewer/core/pellix_app.h"
#include "viewer/core/settings_location.h"
#include "viewer/spool/reapply_hook.h"

CPellixView::CPellixView() {
    AddNavigationCommands();
    AddLayoutCommands();
    // No main window yet: only the frame is emptied.
    ReselectPage();
    SetReapplyPagesPerSheetHook([this] { ReapplyPagesPerSheet(); });
}

CPellixView::~CPellixView() {
    // The hook holds this view's address and would otherwise be called on a destroyed view.
    SetReapplyPagesPerSheetHook({});
}

QWidget* CPellixView::CreateViewWidget(QWidget* parent) {
    m_nBorderLineWidth = static_cast<int>(
        GetPrivateProfileIntA("PageViewer", "BorderLineWidth", 2, g_szOptionIniPath));
    return CScrollView::CreateViewWidget(parent);
}

void CPellixView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    // The real sizes are set on every paint.
    SetScrollSizes(MM_TEXT, {1, 1});
}

void CPellixView::OnUpdate(CView* sender, LPARAM hint) {
    CScrollView::OnUpdate(sender, hint);
    UpdateStatusText();
}

int CPellixView::GetPageCount() const {
    CPellixApp* app = GetPellixApp();
    return app ? static_cast<int>(app->m_nGlobalEnhMetaAry->size()) : 0;
}

int CPellixView::GetSheetCount() const {
    int pages = GetPageCount();
    if (m_bRepeatPages || pages == 0)
        return pages;
    // Rounds up, so a part-filled last sheet counts: 5 pages at 4 a sheet give (5 + 3) / 4 = 2.
    return (pages + m_nUpInOneSheet - 1) / m_nUpInOneSheet;
}

SheetLayout CPellixView::GetLayout() const {
    CPellixApp* app = GetPellixApp();
    return {m_nUpInOneSheet, m_bOrderDown, m_bRepeatPages, app ? app->m_bLandscapePages : FALSE,
            GetPageCount()};
}

CSize CPellixView::GetSheetPixelSize() const {
    CPellixApp* app = GetPellixApp();
    if (!app)
        return {};
    // A tenth of a millimetre is zoom x 0.002 pixels, truncated.
    double scale = kZoomTable[m_nZoomIndex] * 0.002;
    // At zoom 100 the scale is 0.2, so a sheet of 2100 by 2970 becomes 420 by 594 pixels.
    return {static_cast<LONG>(app->m_nPaperWidth * scale),
            static_cast<LONG>(app->m_nPaperHeight * scale)};
}

void CPellixView::GoToSheet(int n) {
    int sheets = GetSheetCount();
    // With no sheets this gives -1, which the next test lifts to 0.
    m_nCurrentSheet = n >= sheets ? sheets - 1 : n;
    if (m_nCurrentSheet < 0)
        m_nCurrentSheet = 0;
    ReselectPage();
    RedrawAll();
}

void CPellixView::RedrawAll() {
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
    else
        Invalidate();
}
