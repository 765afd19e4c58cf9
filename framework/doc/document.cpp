/*
 * Keeps the link between a document and its views in step on both sides: the list here and each
 * view's back pointer change together. Whichever of the two is destroyed first clears the other's
 * reference.
 */
#include "framework/doc/document.h"

#include "framework/view/view.h"
#include "framework/window/frame_wnd.h"

#include <algorithm>
#include <cstdio>

CDocument::~CDocument() {
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
}

BOOL CDocument::OnOpenDocument(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return FALSE;
    std::fclose(file);
    return TRUE;
}

void CDocument::SetTitle(const std::string& title) {
    m_strTitle = title;
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle();
}

void CDocument::AddView(CView* view) {
    // A view added twice keeps one entry, so it gets one update per change.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    std::erase(m_views, view);
    // The view may already belong to another document, whose pointer must stay.
    if (view->m_pDocument == this)
        view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint) {
    for (CView* view : m_views)
        if (view != sender)
            view->OnUpdate(sender, hint);
}
