/*
 * Implements a scrolling view on a Qt scroll area, whose scroll bars hold the position. The widget
 * passes its events to the view; a scroll repaints the viewport, and PaintClient then calls
 * OnPrepareDC, which shifts the origin by the bars' values. UpdateBars derives the bars' ranges
 * from the content size and the viewport, and runs when either changes.
 */
#include "framework/view/scroll_view.h"

#include "framework/gdi/dc.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

// buttons() holds those still down, so on a release the released button is not among the flags.
UINT MouseFlags(const QMouseEvent* event) {
    UINT flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

CPoint PointOf(const QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

// Hands the scroll area's paint, mouse and size events to the view.
class ScrollViewWidget : public QAbstractScrollArea {
  public:
    ScrollViewWidget(CScrollView* view, QWidget* parent)
        : QAbstractScrollArea(parent), m_view(view) {
        // The view fills its own background, so Qt need not clear the viewport before each paint.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        viewport()->setCursor(Qt::ArrowCursor);
        setFrameShape(QFrame::NoFrame);
    }

  protected:
    void paintEvent(QPaintEvent*) override { m_view->PaintClient(); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_view->OnLButtonDown(MouseFlags(event), PointOf(event));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton)
            m_view->OnRButtonUp(MouseFlags(event), PointOf(event));
    }
    void resizeEvent(QResizeEvent*) override { m_view->UpdateBars(); }
    // Redraws the whole viewport instead of moving pixels; the offsets are not needed, as painting
    // reads the new position from the bars.
    void scrollContentsBy(int, int) override { viewport()->update(); }
    // Keys are the frame's accelerators, not scrolling.
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }

  private:
    CScrollView* m_view;
};

// The cast holds because CreateViewWidget makes a scroll area; an override must do so too. The
// result is null until a widget is attached.
QAbstractScrollArea* AreaOf(const CWnd* view) {
    return static_cast<QAbstractScrollArea*>(view->GetWidget());
}

} // namespace

QWidget* CScrollView::CreateViewWidget(QWidget* parent) {
    return new ScrollViewWidget(this, parent);
}

void CScrollView::SetScrollSizes(int, CSize total, CSize page, CSize line) {
    m_totalSize = total;
    m_pageSize = page;
    m_lineSize = line;
    UpdateBars();
}

void CScrollView::UpdateBars() {
    // Sizes set before there is a widget are kept in the members, for a later call to apply.
    QAbstractScrollArea* area = AreaOf(this);
    if (!area)
        return;
    QSize visible = area->viewport()->size();
    auto setUp = [](QScrollBar* bar, LONG total, int window, LONG page, LONG line) {
        // A total of 1000 in a window of 300 gives the range 0 to 700, with default steps of 300
        // and 10. Content smaller than the window gives 0 to 0, so it cannot scroll.
        bar->setRange(0, std::max(0, static_cast<int>(total) - window));
        bar->setPageStep(page > 0 ? page : std::max(1, window));
        bar->setSingleStep(line > 0 ? line : std::max<LONG>(1, total / 100));
    };
    setUp(area->horizontalScrollBar(), m_totalSize.cx, visible.width(), m_pageSize.cx,
          m_lineSize.cx);
    setUp(area->verticalScrollBar(), m_totalSize.cy, visible.height(), m_pageSize.cy,
          m_lineSize.cy);
}

CPoint CScrollView::GetScrollPosition() const {
    QAbstractScrollArea* area = AreaOf(this);
    if (!area)
        return {};
    return {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
}

void CScrollView::ScrollToPosition(CPoint position) {
    if (QAbstractScrollArea* area = AreaOf(this)) {
        // The bars clamp the value to their range, so SetScrollSizes has to come before this.
        area->horizontalScrollBar()->setValue(position.x);
        area->verticalScrollBar()->setValue(position.y);
    }
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (!dc->IsPrinting()) {
        CPoint position = GetScrollPosition();
        // Scrolled down by 120, the origin is (0, -120) and logical y 150 lands on device y 30.
        dc->SetViewportOrg({-position.x, -position.y});
    }
    CView::OnPrepareDC(dc, info);
}

QWidget* CScrollView::GetClientWidget() const {
    QAbstractScrollArea* area = AreaOf(this);
    return area ? area->viewport() : nullptr;
}
