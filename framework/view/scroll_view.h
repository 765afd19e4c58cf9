// A view larger than its window: a scroll area whose logical origin is the
// top-left corner of the scrolled content.
#pragma once

#include "framework/view/view.h"
#include "platform/gdi/gdi_constants.h"

class CScrollView : public CView {
  public:
    // Only MM_TEXT exists: one logical unit is one pixel. Zero page and
    // line steps take the defaults: a window's extent and a hundredth of
    // the total.
    void SetScrollSizes(int mapMode, CSize total, CSize page = {}, CSize line = {});
    CSize GetTotalSize() const { return m_totalSize; }
    CPoint GetScrollPosition() const;
    void ScrollToPosition(CPoint position);

    // Not printing: the logical origin moves by the scroll position.
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    // The visible part of the window, without the scroll bars.
    QWidget* GetClientWidget() const override;

    // Keeps the scroll bars' ranges in step with the window's size.
    void UpdateBars();

  protected:
    QWidget* CreateViewWidget(QWidget* parent) override;

  private:
    CSize m_totalSize;
    CSize m_pageSize;
    CSize m_lineSize;
};
