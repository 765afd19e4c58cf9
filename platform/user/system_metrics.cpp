/*
 * Answers screen size and colour queries from Qt, with fallbacks for processes that have no GUI
 * application.
 */
#include "platform/user/system_metrics.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace {

QSize ScreenSize() {
    // The cast yields null both without an application object and for a plain QCoreApplication. A
    // GUI application can also lack a screen, hence the second test below.
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    return screen ? screen->geometry().size() : QSize(1920, 1080);
}

COLORREF FromQColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return ScreenSize().width();
    case SM_CYSCREEN:
        return ScreenSize().height();
    default:
        return 0;
    }
}

COLORREF GetSysColor(int index) {
    QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                           ? QGuiApplication::palette()
                           : QPalette();
    // The 0 for other indexes is also the value of black.
    return index == COLOR_BTNSHADOW ? FromQColor(palette.color(QPalette::Dark)) : 0;
}
