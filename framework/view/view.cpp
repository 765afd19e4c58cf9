/*
 * Connects a view to its frame, its widget and its document, and supplies default handlers for
 * derived views to override. Painting and printing both arrive at OnDraw, through PaintClient and
 * OnPrint.
 */
#include "framework/view/view.h"

#include "framework/doc/document.h"
#include "framework/gdi/dc.h"
#include "framework/window/frame_wnd.h"

CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(CFrameWnd* frame, CDocument* document) {
    if (!frame || !frame->GetWidget())
        return FALSE;
    QWidget* widget = CreateViewWidget(frame->GetWidget());
    if (!widget)
        return FALSE;
    AttachWidget(widget);
    m_pFrame = frame;
    if (document)
        document->AddView(this);
    return TRUE;
}

std::vector<CCmdTarget*> CView::GetCommandRoute() {
    // The view comes before its document, whose entry is null when the view has none.
    return {this, m_pDocument};
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0);
}

void CView::OnUpdate(CView*, LPARAM) {
    Invalidate(TRUE);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

BOOL CView::OnEraseBkgnd(CDC*) {
    // FALSE makes PaintClient fill the background white; an override that paints its own returns
    // TRUE.
    return FALSE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* dc, CPrintInfo*) {
    OnDraw(dc);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnLButtonDown(UINT, CPoint) {}

void CView::OnRButtonUp(UINT, CPoint) {}

void CView::PaintClient() {
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return;
    // The background is filled before OnPrepareDC, so a scrolled origin does not shift it.
    if (!OnEraseBkgnd(&dc)) {
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, RGB(255, 255, 255));
    }
    OnPrepareDC(&dc);
    OnDraw(&dc);
}
