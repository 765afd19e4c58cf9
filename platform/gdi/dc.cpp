/*
 * Makes, deletes and queries device contexts behind handles, and changes what they hold. Creation
 * ends in Register, which notes the calling thread in g_live and passes the object to AddDC for
 * its handle. Calls on an existing handle look the context up with FindDC and return zero or null
 * when there is none. SaveDC and RestoreDC push and pop copies of the drawing state, and calls
 * that change the clip also bump its generation so that the painter picks it up.
 */
#include "platform/gdi/dc.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/region.h"
#include "platform/kernel/last_error.h"

#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

using namespace orvella::gdi;

namespace {

// Live contexts and the threads that made them, so GdiFlush reaches the
// selected DIB sections of its own thread and never one another thread is
// drawing on.
std::mutex g_liveMutex;
// The keys own nothing, so an entry has to leave the map before its context is destroyed; DeleteDC
// takes it out.
std::unordered_map<DeviceContext*, std::thread::id> g_live;

HDC Register(std::shared_ptr<DeviceContext> dc) {
    {
        // The lock covers only the insert and is released before AddDC, so g_liveMutex is not held
        // while the handle is made.
        std::lock_guard lock(g_liveMutex);
        g_live.emplace(dc.get(), std::this_thread::get_id());
    }
    return AddDC(std::move(dc));
}

HDC PrinterContext(const DEVMODEA* devMode) {
    orvella::PaperGeometry paper = orvella::PaperFromDevMode(devMode);
    // Tenths of a millimetre divided by 254 are inches: 2100 at 600 dpi gives 2100 * 600 / 254 =
    // 4960 pixels, with the fraction cut off.
    int w = static_cast<int>(paper.widthTenthMm * static_cast<long long>(paper.dpiX) / 254);
    int h = static_cast<int>(paper.heightTenthMm * static_cast<long long>(paper.dpiY) / 254);
    auto dc = std::make_shared<DeviceContext>(DcKind::Info, w, h, paper.dpiX, paper.dpiY);
    // The paper's own size replaces the millimetres that the constructor derived from the
    // truncated pixel counts.
    dc->widthMm = paper.widthTenthMm / 10;
    dc->heightMm = paper.heightTenthMm / 10;
    return Register(dc);
}

} // namespace

HDC CreateCompatibleDC(HDC hdc) {
    // The new context measures like its reference, the desktop by default.
    ScreenModel screen = DesktopScreen();
    int w = screen.widthPx, h = screen.heightPx, dpiX = screen.dpi, dpiY = screen.dpi;
    int mmX = 0, mmY = 0;
    if (hdc) {
        auto ref = FindDC(hdc);
        if (!ref)
            return nullptr;
        w = ref->DeviceCaps(HORZRES);
        h = ref->DeviceCaps(VERTRES);
        dpiX = ref->DeviceCaps(LOGPIXELSX);
        dpiY = ref->DeviceCaps(LOGPIXELSY);
        mmX = ref->DeviceCaps(HORZSIZE);
        mmY = ref->DeviceCaps(VERTSIZE);
    }
    auto dc = std::make_shared<DeviceContext>(DcKind::Memory, w, h, dpiX, dpiY);
    // Without a reference both values stay 0 and the constructor's own figures stand, 508 mm for
    // 1920 pixels at 96 dpi. A reference may carry a size that does not follow from its pixels, so
    // that size is copied.
    if (mmX > 0 && mmY > 0) {
        dc->widthMm = mmX;
        dc->heightMm = mmY;
    }
    return Register(dc);
}

HDC CreateDCA(LPCSTR, LPCSTR device, LPCSTR, const DEVMODEA* devMode) {
    if (device && std::string_view(device) == "DISPLAY")
        return GetDC(nullptr);
    return PrinterContext(devMode);
}

HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode) {
    return CreateDCA(driver, device, output, devMode);
}

BOOL DeleteDC(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    {
        // GdiFlush holds this mutex for its whole loop, so the erase waits for a running flush and
        // later ones no longer see the context.
        std::lock_guard lock(g_liveMutex);
        g_live.erase(dc.get());
    }
    dc->EndPainting();
    return RemoveObject(hdc);
}

HDC GetDC(HWND window) {
    if (window) {
        // Windows draw through the framework's paint contexts.
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    ScreenModel screen = DesktopScreen();
    return Register(std::make_shared<DeviceContext>(DcKind::Display, screen.widthPx,
                                                    screen.heightPx, screen.dpi, screen.dpi));
}

int ReleaseDC(HWND, HDC hdc) {
    // GetDC makes a new context on each successful call, so releasing one means deleting it.
    return DeleteDC(hdc) ? 1 : 0;
}

int GetDeviceCaps(HDC hdc, int index) {
    auto dc = FindDC(hdc);
    return dc ? dc->DeviceCaps(index) : 0;
}

int SaveDC(HDC hdc) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    if (dc->recorder)
        dc->recorder->Simple(EMR_SAVEDC);
    // Only DcState is copied. The selected bitmap, the palette and the path lie outside it, so a
    // later RestoreDC leaves them as they are.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDC) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Levels count from 1, and negative values count back from the newest: with three saved
    // states, -1 gives 3 + 1 - 1 = level 3 and -3 gives level 1.
    int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    // A metafile being played cannot restore what was saved before it.
    if (savedDC == 0 || level <= static_cast<int>(dc->playbackFloor) || level < 1 ||
        level > depth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The record is always relative, because absolute levels would shift when the playing context
    // already has saved states. Restoring level 2 of 3 is written as 2 - 3 - 1 = -2.
    if (dc->recorder)
        dc->recorder->Dword(EMR_RESTOREDC,
                            static_cast<DWORD>(savedDC < 0 ? savedDC : savedDC - depth - 1));
    // Level n sits at index n - 1. The resize then drops that state and the newer ones, so a level
    // can be restored only once.
    dc->state = dc->saved[static_cast<std::size_t>(level - 1)];
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    dc->ClipChanged();
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    auto dc = FindDC(hdc);
    if (!dc)
        return nullptr;
    auto found = FindObject(object);
    if (!found)
        return nullptr;
    HGDIOBJ previous = nullptr;
    if (auto pen = std::dynamic_pointer_cast<Pen>(found)) {
        previous = HandleOf(dc->state.pen);
        dc->state.pen = pen;
    } else if (auto brush = std::dynamic_pointer_cast<Brush>(found)) {
        previous = HandleOf(dc->state.brush);
        dc->state.brush = brush;
    } else if (auto font = std::dynamic_pointer_cast<Font>(found)) {
        previous = HandleOf(dc->state.font);
        dc->state.font = font;
    } else if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(found)) {
        // Reselecting the current bitmap, or selecting a stock one, takes no claim. Other bitmaps
        // can belong to one context at a time, and the exchange tests and sets the flag in one
        // step. The kind is tested first so that a refused context does not leave the bitmap
        // marked.
        const bool claim = bitmap != dc->bitmap && !bitmap->stock;
        if (dc->Kind() != DcKind::Memory || (claim && bitmap->selected.exchange(true))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // The painter is still active on the old bitmap's image, so it has to end before the
        // bitmap is replaced.
        dc->EndPainting();
        previous = HandleOf(dc->bitmap);
        if (dc->bitmap && dc->bitmap != bitmap && !dc->bitmap->stock)
            dc->bitmap->selected = false;
        dc->bitmap = bitmap;
        // A new surface starts unclipped.
        dc->state.clip.reset();
        dc->ClipChanged();
        return previous;
    } else if (auto region = std::dynamic_pointer_cast<Region>(found)) {
        // A region becomes the clip, and the result is the kind returned by SelectClipRgn cast to
        // a handle, not a previous object to select back.
        int kind = SelectClipRgn(hdc, static_cast<HRGN>(object));
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (dc->recorder)
        dc->recorder->Select(*found);
    return previous;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    auto dc = FindDC(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return HandleOf(dc->state.pen);
    case OBJ_BRUSH:
        return HandleOf(dc->state.brush);
    case OBJ_FONT:
        return HandleOf(dc->state.font);
    case OBJ_BITMAP:
        return HandleOf(dc->bitmap);
    case OBJ_PAL:
        return HandleOf(dc->palette);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

BOOL GdiFlush() {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard lock(g_liveMutex);
    for (const auto& [dc, owner] : g_live)
        if (owner == self && dc->bitmap)
            dc->bitmap->Flush();
    return TRUE;
}

namespace orvella::gdi {

HDC CreateDCForPaintDevice(QPaintDevice* device, int widthPx, int heightPx, int dpiX, int dpiY) {
    if (!device || widthPx <= 0 || heightPx <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto dc = std::make_shared<DeviceContext>(DcKind::Device, widthPx, heightPx, dpiX, dpiY);
    // The pointer is borrowed: the paint device must outlive the context, whose painter may stay
    // active on it until EndPainting.
    dc->device = device;
    return Register(dc);
}

BOOL SetAntialiasing(HDC hdc, bool on) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    dc->antialias = on;
    return TRUE;
}

} // namespace orvella::gdi
