// Device contexts: making them, their capabilities, saving and restoring
// their state, and selecting objects into them.
#pragma once

#include "platform/gdi/devmode.h"
#include "platform/gdi/gdi_types.h"

class QPaintDevice;

HDC CreateCompatibleDC(HDC hdc);
// A printer context from a device mode (resolution and paper). It measures
// and draws nothing; printing records through a metafile context made on it.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode);
HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode);
BOOL DeleteDC(HDC hdc);
// GetDC(NULL) is the desktop.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int savedDC);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
// Pixel data of the DIB sections selected into the calling thread's
// contexts is complete after this.
BOOL GdiFlush();

namespace orvella::gdi {

// A context that draws on an outside paint device (a window's back buffer,
// a printer page) of the given size in pixels and resolution.
HDC CreateDCForPaintDevice(QPaintDevice* device, int widthPx, int heightPx, int dpiX, int dpiY);
// Antialiasing of one raster context (on by default).
BOOL SetAntialiasing(HDC hdc, bool on);

} // namespace orvella::gdi
