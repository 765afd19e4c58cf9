// The view: which sheet is shown, at which zoom, how many pages lie on a
// sheet and in which order, which page is selected. It paints and prints
// sheets and carries out the navigation, zoom and layout commands.
#pragma once

#include "framework/view/scroll_view.h"
#include "viewer/view/sheet_layout.h"

#include <array>

class CPellixDoc;

// Percent of the sheet's nominal screen size, by zoom index.
inline constexpr std::array<int, 14> kZoomTable = {5,   10,  15,  20,  30,  50,  70,
                                                   100, 150, 200, 300, 500, 700, 1000};
inline constexpr int kZoomNormalIndex = 7;

class CPellixView : public CScrollView {
  public:
    // While the view exists the page list reaches it when the pages' shape
    // changes (ReapplyPagesPerSheet).
    CPellixView();
    ~CPellixView() override;

    int GetSheetCount() const;
    // Makes sheet n current (clamped), reselects and redraws.
    void GoToSheet(int n);
    // Keeps or clears the selection frame after the sheet, zoom or layout
    // changed, then the status texts.
    void ReselectPage();
    // Selects a page and makes its sheet current; FALSE when the current
    // sheet or the index is not valid.
    BOOL SelectPage(int index);
    // Selects the page under a point of the client area.
    void HitTestPage(CPoint point);
    void UpdateStatusText();
    // TRUE, after telling the user, while the annotation dialog is open.
    BOOL IsAnnotateDialogOpen();
    // The pages-per-sheet command of the current mode again.
    void ReapplyPagesPerSheet();

    // Paints a sheet into rect; FALSE when its first page is not a page.
    BOOL DrawSheet(CDC* dc, int sheet, const CRect& rect);
    // Draws one page's metafile stretched into rect.
    BOOL DrawPageImage(CDC* dc, int page, const CRect& rect);

    // The zoomed sheet's size in screen pixels.
    CSize GetSheetPixelSize() const;
    SheetLayout GetLayout() const;

    void OnInitialUpdate() override;
    // A redraw of all views also brings the page and sheet counts of the
    // status texts up to date: pages arrive and go under the view.
    void OnUpdate(CView* sender, LPARAM hint) override;
    void OnDraw(CDC* dc) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;

    int m_nCurrentSheet = 0;
    int m_nZoomIndex = kZoomNormalIndex;
    int m_nUpInOneSheet = 1;
    BOOL m_bOrderDown = FALSE;
    BOOL m_bRepeatPages = FALSE;
    // Sheet coordinates of the selected page's cell; empty: no frame.
    CRect m_rectSelected;
    int m_nSelectedPage = -1;
    // Tenths of a millimetre.
    int m_nBorderLineWidth = 2;

  protected:
    // Reads "BorderLineWidth" before the window is made.
    QWidget* CreateViewWidget(QWidget* parent) override;

  private:
    void AddNavigationCommands();
    void AddLayoutCommands();
    void OnGotoPage();
    void OnZoom(int zoomIndex);
    void OnPagesPerSheet(int pagesPerSheet);
    void OnPageOrdering();
    void OnPageRepeat();
    // The page list's size, 0 without an application.
    int GetPageCount() const;
    void RedrawAll();
};
