// Starting and stopping the 2-D graphics layer for the process.
#pragma once

#include "platform/gdiplus/gdiplus_types.h"

namespace Gdiplus {

struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// Each successful start is ended by one shutdown with its token. It starts
// no application object: the program's own comes later, and text calls start
// a headless one only when none exists by then.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                      GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);
// True between a start and its shutdown.
bool GdiplusStarted();

} // namespace Gdiplus
