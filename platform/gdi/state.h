// Device-context state: mapping modes, window and viewport, the world
// transform, the current position and the drawing modes and colours.
#pragma once

#include "platform/gdi/gdi_types.h"

// The setters from here to ScaleViewportExtEx shape the logical-to-device transform, which scales
// the selected font as well as placing the text.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetWindowExtEx(HDC hdc, LPSIZE size);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT point);
BOOL GetViewportExtEx(HDC hdc, LPSIZE size);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT point);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous);
BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous);
// Text follows this mode too: under GM_ADVANCED its baseline turns with the device transform,
// otherwise it takes only its scale and origin from it.
int SetGraphicsMode(HDC hdc, int mode);
int GetGraphicsMode(HDC hdc);
// Both need GM_ADVANCED.
BOOL SetWorldTransform(HDC hdc, const XFORM* xform);
BOOL ModifyWorldTransform(HDC hdc, const XFORM* xform, DWORD mode);
BOOL GetWorldTransform(HDC hdc, XFORM* xform);
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point);

// Returns the previous flags, which DrawText uses to put the caller's alignment back. With
// TA_UPDATECP set, text output ignores its x and y and starts at the current position.
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
// OPAQUE makes text output fill the cell behind the glyphs first; ETO_OPAQUE fills its rectangle
// whatever this mode is.
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetArcDirection(HDC hdc, int direction);
int GetArcDirection(HDC hdc);
BOOL SetMiterLimit(HDC hdc, FLOAT limit, FLOAT* previous);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous);
// extra is in logical units and follows each glyph, the last one included, so it counts in
// measured widths. Explicit advances (dx) replace it.
int SetTextCharacterExtra(HDC hdc, int extra);
