/*
 * Wraps a QProgressBar placed at a fixed rectangle in its parent. The other methods look the
 * widget up on each call, so before Create they do nothing or return 0.
 */
#include "framework/window/progress_ctrl.h"

#include <QProgressBar>
#include <algorithm>

BOOL CProgressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    if (!parent || !parent->GetWidget())
        return FALSE;
    auto* bar = new QProgressBar(parent->GetWidget());
    bar->setObjectName(QString("progress%1").arg(id));
    bar->setTextVisible(false);
    // The range until SetRange is called.
    bar->setRange(0, 100);
    bar->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    bar->setVisible((style & WS_VISIBLE) != 0);
    AttachWidget(bar);
    return TRUE;
}

void CProgressCtrl::SetRange(int lower, int upper) {
    if (auto* bar = static_cast<QProgressBar*>(GetWidget()))
        bar->setRange(lower, upper);
}

int CProgressCtrl::SetPos(int position) {
    auto* bar = static_cast<QProgressBar*>(GetWidget());
    if (!bar)
        return 0;
    // Read before the change, because the caller gets the previous position. With a range of 0 to
    // 100, a request for 150 then stores 100.
    int old = bar->value();
    // The bar keeps the position within its range, as the control does.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    return old;
}

int CProgressCtrl::GetPos() const {
    auto* bar = static_cast<QProgressBar*>(GetWidget());
    return bar ? bar->value() : 0;
}
