/*
 * Hands the beep type to the installed sink, or rings the application's bell when there is none,
 * and returns TRUE either way.
 */
#include "framework/window/message_beep.h"

#include <QApplication>

namespace {
orvella::BeepSink g_sink;
} // namespace

BOOL MessageBeep(UINT type) {
    if (g_sink)
        g_sink(type);
    else
        QApplication::beep();
    return TRUE;
}

namespace orvella {

BeepSink SetBeepSink(BeepSink sink) {
    BeepSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

} // namespace orvella
