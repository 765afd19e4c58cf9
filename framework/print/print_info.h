// What a print job or print preview tells the view about the page it prints.
#pragma once

#include "framework/window/geometry.h"

class QPrinter;

struct CPrintInfo {
    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages chosen in the print dialog; all pages until then.
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }

    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
    // The page being printed, from 1.
    UINT m_nCurPage = 1;
    // The printable area of the page in device units, origin at its corner.
    CRect m_rectDraw;
    // True while the pages are drawn for print preview; no dialog is shown.
    bool m_bPreview = false;
    QPrinter* m_pPrinter = nullptr;
};
