/*
 * Keeps a list of panes, each with a label, and positions the labels by its own arithmetic instead
 * of Qt's status bar layout. SetIndicators builds the list; Layout places it, and runs again
 * whenever a pane's width or style or the bar's size changes. Changing a pane's text does not move
 * anything.
 */
#include "framework/window/status_bar.h"

#include "framework/res/standard_ids.h"
#include "framework/window/frame_wnd.h"
#include "platform/resources/resources.h"
#include "platform/user/system_metrics.h"

#include <QLabel>
#include <QStatusBar>
#include <algorithm>

namespace {

constexpr int kGap = 2;

// Lays the panes out itself, so a pane's place is known before the bar is
// ever shown.
class StatusBarWidget : public QStatusBar {
  public:
    StatusBarWidget(CStatusBar* bar, QWidget* parent) : QStatusBar(parent), m_bar(bar) {}

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QStatusBar::resizeEvent(event);
        m_bar->Layout();
    }

  private:
    CStatusBar* m_bar;
};

} // namespace

BOOL CStatusBar::Create(CFrameWnd* parent, DWORD, UINT id) {
    if (!parent || !parent->GetWidget())
        return FALSE;
    auto* bar = new StatusBarWidget(this, parent->GetWidget());
    bar->setSizeGripEnabled(true);
    AttachWidget(bar);
    // Comes after AttachWidget, because the frame takes the widget from the bar while registering
    // it.
    parent->AddControlBar(id, this);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    QWidget* bar = GetWidget();
    if (!bar || count < 0)
        return FALSE;
    // A second call replaces the panes, so the old labels are deleted before the list that points
    // to them is cleared.
    for (Pane& pane : m_panes)
        delete pane.label;
    m_panes.clear();
    // On a screen 1920 wide a text pane gets 480.
    int textWidth = GetSystemMetrics(SM_CXSCREEN) / 4;
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(bar);
        label->setTextFormat(Qt::PlainText);
        Pane pane{ids[i], SBPS_NORMAL, textWidth, label};
        if (ids[i] == ID_SEPARATOR) {
            if (i == 0)
                pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
        } else {
            label->setText(QString::fromStdString(orvella::LoadResourceString(ids[i])));
            label->setAlignment(Qt::AlignCenter);
            // The lock state of the keyboard is not known here.
            label->setEnabled(false);
            pane.width = label->fontMetrics().horizontalAdvance(label->text()) + 8;
        }
        m_panes.push_back(pane);
    }
    bar->setMinimumHeight(bar->fontMetrics().height() + 8);
    Layout();
    return TRUE;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    // A bad index leaves the caller's variables as they were.
    if (index < 0 || index >= GetCount())
        return;
    id = m_panes[index].id;
    style = m_panes[index].style;
    width = m_panes[index].width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount())
        return;
    m_panes[index].id = id;
    m_panes[index].style = style;
    m_panes[index].width = std::max(0, width);
    Layout();
}

BOOL CStatusBar::SetPaneText(int index, const std::string& text, BOOL update) {
    if (index < 0 || index >= GetCount())
        return FALSE;
    m_panes[index].label->setText(QString::fromStdString(text));
    // Repaints now instead of at the next paint event, so the text shows even while the caller is
    // busy.
    if (update)
        m_panes[index].label->repaint();
    return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return m_panes[index].label->text().toStdString();
}

void CStatusBar::GetItemRect(int index, CRect* rect) const {
    *rect = CRect{};
    if (index < 0 || index >= GetCount())
        return;
    // QRect::right() is one less than left plus width, while a CRect's right edge lies outside, so
    // the edges are computed from the size.
    QRect r = m_panes[index].label->geometry();
    *rect = CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CStatusBar::SetWindowText(const std::string& text) {
    SetPaneText(0, text, TRUE);
}

void CStatusBar::Layout() {
    QWidget* bar = GetWidget();
    if (!bar)
        return;
    // Stretching panes add only their gap here. In a bar 800 wide with a stretching pane and two
    // of 60, fixed is 2 + 62 + 62 = 126 and spare is 800 - 126 - 2 = 672. The panes then start at
    // 2, 676 and 738, and the last ends at 798, one gap from the edge.
    int fixed = 0;
    for (const Pane& pane : m_panes)
        fixed += (pane.style & SBPS_STRETCH ? 0 : pane.width) + kGap;
    int spare = std::max(0, bar->width() - fixed - kGap);
    int x = kGap;
    int height = std::max(0, bar->height() - 2 * kGap);
    for (const Pane& pane : m_panes) {
        // A stretching pane does not shrink below its own width, so in a narrow bar the panes
        // after it run past the right edge.
        int width = pane.style & SBPS_STRETCH ? std::max(pane.width, spare) : pane.width;
        pane.label->setGeometry(x, kGap, width, height);
        pane.label->setFrameStyle(pane.style & SBPS_NOBORDERS ? QFrame::NoFrame
                                                              : QFrame::Panel | QFrame::Sunken);
        x += width + kGap;
    }
}
