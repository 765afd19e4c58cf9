/*
 * Reads and changes the drawing state of a device context: mapping mode, extents, origins, world
 * transform, current position, colours and drawing modes. The public calls are mainly thin
 * wrappers over a few shared helpers, which take a member pointer or a selector for the value
 * wanted. A setter usually finds the context, checks the arguments, writes a metafile record if a
 * recorder is attached, and then stores the new value and returns the old one. The stored mapping
 * takes effect through ToDevice, which point conversion and open paths use.
 */
#include "platform/gdi/state.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/saturate.h"
#include "platform/gdi/xform.h"
#include "platform/kernel/last_error.h"

#include <cmath>

using namespace orvella::gdi;

namespace {

// Sets the error and passes value through, so that a failing call can do both in one return
// statement.
template <class T> T Fail(DWORD error, T value) {
    SetLastError(error);
    return value;
}

// Sets one integer mode after checking its range; returns the old value, 0
// on failure.
int SetMode(HDC hdc, int value, int low, int high, DWORD record, int DcState::*field) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    // Checked before recording, so a refused value reaches neither the metafile nor the state.
    if (value < low || value > high)
        return Fail(ERROR_INVALID_PARAMETER, 0);
    if (dc->recorder)
        dc->recorder->Dword(record, static_cast<DWORD>(value));
    int old = dc->state.*field;
    dc->state.*field = value;
    return old;
}

// An unknown context gives 0, which is below the lowest value the setters accept and so cannot be
// mistaken for a mode.
int GetMode(HDC hdc, int DcState::*field) {
    auto dc = FindDC(hdc);
    return dc ? dc->state.*field : 0;
}

COLORREF SetColour(HDC hdc, COLORREF color, DWORD record, COLORREF DcState::*field) {
    auto dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    // The record gets the colour as passed, including its top byte.
    if (dc->recorder)
        dc->recorder->Dword(record, color);
    COLORREF old = dc->state.*field;
    // Only the three colour bytes are kept: 0x02112233 is stored as 0x00112233. A stored colour
    // can therefore never equal CLR_INVALID, the failure value.
    dc->state.*field = color & 0x00FFFFFF;
    return old;
}

// The determinant decides, and the translation plays no part. A scale of 2 and 3 gives 6 and
// passes; the factors 1, 2, 2, 4 give 4 - 4 = 0 and fail, as they press the plane onto a line.
bool Invertible(const XFORM& x) {
    return x.eM11 * x.eM22 - x.eM12 * x.eM21 != 0.0f;
}

// Only in these two modes may a caller change the extents; in the others SetPair and ScaleExt
// leave them alone.
bool Scalable(const DeviceContext& dc) {
    return dc.state.mapMode == MM_ISOTROPIC || dc.state.mapMode == MM_ANISOTROPIC;
}

// Selects the pair that SetPair and GetPair work on, and with it the type behind their void
// pointer: SIZE for extents, POINT for origins.
enum class Which { WindowExt, ViewportExt, WindowOrg, ViewportOrg };

// One body for the four extent and origin setters and the two offset calls. offset matters only
// for origins, where x and y are then added to the current value.
BOOL SetPair(HDC hdc, Which which, int x, int y, void* previous, bool offset) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    DcState& s = dc->state;
    bool ext = which == Which::WindowExt || which == Which::ViewportExt;
    // Only the pointer that matches which is meaningful. For an origin, size happens to point at
    // the viewport extents and is not used, and likewise org for an extent.
    QSize* size = which == Which::WindowExt ? &s.windowExt : &s.viewportExt;
    QPoint* org = which == Which::WindowOrg ? &s.windowOrg : &s.viewportOrg;
    // The old pair is handed out before x and y are checked, so previous is filled even when a
    // zero extent is then refused.
    if (previous) {
        if (ext)
            *static_cast<SIZE*>(previous) = {size->width(), size->height()};
        else
            *static_cast<POINT*>(previous) = {org->x(), org->y()};
    }
    if (ext) {
        if (x == 0 || y == 0)
            return Fail(ERROR_INVALID_PARAMETER, FALSE);
        if (dc->recorder)
            dc->recorder->Pair(
                which == Which::WindowExt ? EMR_SETWINDOWEXTEX : EMR_SETVIEWPORTEXTEX, x, y);
        // In the modes with fixed extents the call succeeds without changing anything, though it
        // has been recorded.
        if (!Scalable(*dc))
            return TRUE;
        *size = {x, y};
        // Has to follow the assignment, since it works on the extents in the state; ScaleExt keeps
        // the same order.
        dc->FixIsotropic();
        return TRUE;
    }
    // The sum is formed in double, where two ints cannot overflow, and then limited to 2 to the
    // power of 29 either way. An origin of 10 moved by 5 gives 15, while 500000000 moved by
    // 500000000 stops at 536870912.
    QPoint target = offset ? QPoint(Saturate(double(org->x()) + x), Saturate(double(org->y()) + y))
                           : QPoint(x, y);
    // Offsets are recorded as the resulting origin, with the same record as a plain set, so
    // playback does not depend on the origin before it.
    if (dc->recorder)
        dc->recorder->Pair(which == Which::WindowOrg ? EMR_SETWINDOWORGEX : EMR_SETVIEWPORTORGEX,
                           target.x(), target.y());
    *org = target;
    return TRUE;
}

BOOL GetPair(HDC hdc, Which which, void* out) {
    auto dc = FindDC(hdc);
    // Sets an error only for a null out; a context that was not found just returns FALSE here.
    if (!dc || !out)
        return dc ? Fail(ERROR_INVALID_PARAMETER, FALSE) : FALSE;
    const DcState& s = dc->state;
    switch (which) {
    case Which::WindowExt:
        *static_cast<SIZE*>(out) = {s.windowExt.width(), s.windowExt.height()};
        break;
    case Which::ViewportExt:
        *static_cast<SIZE*>(out) = {s.viewportExt.width(), s.viewportExt.height()};
        break;
    case Which::WindowOrg:
        *static_cast<POINT*>(out) = {s.windowOrg.x(), s.windowOrg.y()};
        break;
    case Which::ViewportOrg:
        *static_cast<POINT*>(out) = {s.viewportOrg.x(), s.viewportOrg.y()};
        break;
    }
    return TRUE;
}

// Multiplies the window or viewport extents by a fraction for each axis. Zero denominators are
// refused before previous is written or anything is recorded.
BOOL ScaleExt(HDC hdc, bool window, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (xDenom == 0 || yDenom == 0)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    QSize& size = window ? dc->state.windowExt : dc->state.viewportExt;
    if (previous)
        *previous = {size.width(), size.height()};
    if (dc->recorder)
        dc->recorder->Scale(window ? EMR_SCALEWINDOWEXTEX : EMR_SCALEVIEWPORTEXTEX, xNum, xDenom,
                            yNum, yDenom);
    if (!Scalable(*dc))
        return TRUE;
    // The product is formed in 64 bits and before the division, which keeps both range and
    // precision: 100 * 2 / 3 gives 66, where dividing first would give 0. The division cuts toward
    // zero.
    int w = static_cast<int>(static_cast<long long>(size.width()) * xNum / xDenom);
    int h = static_cast<int>(static_cast<long long>(size.height()) * yNum / yDenom);
    // A small extent can shrink to nothing, as 1 * 1 / 2 does. Zero extents are refused just as in
    // SetPair, and the old ones stay.
    if (w == 0 || h == 0)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    size = {w, h};
    dc->FixIsotropic();
    return TRUE;
}

// Converts the points in place, to device pixels or back to logical units. A count of zero
// succeeds and changes nothing, but points must still not be null.
BOOL MapPoints(HDC hdc, LPPOINT points, int count, bool toDevice) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!points || count < 0)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    QTransform t = dc->ToDevice();
    if (!toDevice) {
        bool ok = false;
        // Inverted once and before the loop, so a transform without an inverse fails while all
        // points are still unchanged.
        t = t.inverted(&ok);
        if (!ok)
            return Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    for (int i = 0; i < count; ++i) {
        QPointF p = t.map(QPointF(points[i].x, points[i].y));
        // Halves round away from zero. Under a scale of 1.5, 3 maps to 4.5 and is stored as 5;
        // going back, 5 gives 3.33 and is stored as 3.
        points[i] = {RoundSat(p.x()), RoundSat(p.y())};
    }
    return TRUE;
}

} // namespace

int SetMapMode(HDC hdc, int mode) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return Fail(ERROR_INVALID_PARAMETER, 0);
    if (dc->recorder)
        dc->recorder->Dword(EMR_SETMAPMODE, static_cast<DWORD>(mode));
    // Choosing the current mode again does not reset it to its defaults, so extents set by the
    // caller survive a repeated MM_ISOTROPIC.
    int old = dc->state.mapMode;
    // Switching to anisotropic keeps the extents the old mode had.
    if (mode == MM_ANISOTROPIC)
        dc->state.mapMode = mode;
    else if (mode != old)
        dc->SetMapModeDefaults(mode);
    return old;
}

int GetMapMode(HDC hdc) {
    return GetMode(hdc, &DcState::mapMode);
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous) {
    return SetPair(hdc, Which::WindowExt, x, y, previous, false);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return SetPair(hdc, Which::WindowOrg, x, y, previous, false);
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous) {
    return SetPair(hdc, Which::ViewportExt, x, y, previous, false);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return SetPair(hdc, Which::ViewportOrg, x, y, previous, false);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    return SetPair(hdc, Which::WindowOrg, dx, dy, previous, true);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    return SetPair(hdc, Which::ViewportOrg, dx, dy, previous, true);
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE size) {
    return GetPair(hdc, Which::WindowExt, size);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT point) {
    return GetPair(hdc, Which::WindowOrg, point);
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE size) {
    return GetPair(hdc, Which::ViewportExt, size);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT point) {
    return GetPair(hdc, Which::ViewportOrg, point);
}

BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous) {
    return ScaleExt(hdc, true, xNum, xDenom, yNum, yDenom, previous);
}
BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous) {
    return ScaleExt(hdc, false, xNum, xDenom, yNum, yDenom, previous);
}

// Advanced mode has to be set before SetWorldTransform or ModifyWorldTransform will accept a call.
// To go back, first reset the world transform, for example with MWT_IDENTITY.
int SetGraphicsMode(HDC hdc, int mode) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return Fail(ERROR_INVALID_PARAMETER, 0);
    // Leaving advanced mode needs the identity transform.
    if (mode == GM_COMPATIBLE && !dc->state.world.isIdentity())
        return Fail(ERROR_INVALID_PARAMETER, 0);
    int old = dc->state.graphicsMode;
    dc->state.graphicsMode = mode;
    return old;
}

int GetGraphicsMode(HDC hdc) {
    return GetMode(hdc, &DcState::graphicsMode);
}

BOOL SetWorldTransform(HDC hdc, const XFORM* xform) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // The matrix must have an inverse, because device points are also mapped back to logical ones,
    // as in DPtoLP.
    if (!xform || dc->state.graphicsMode != GM_ADVANCED || !Invertible(*xform))
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (dc->recorder)
        dc->recorder->Transform(EMR_SETWORLDTRANSFORM, *xform, 0);
    dc->state.world = FromXform(*xform);
    return TRUE;
}

BOOL ModifyWorldTransform(HDC hdc, const XFORM* xform, DWORD mode) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // MWT_IDENTITY does not use the matrix, so only the other modes need one that is present and
    // invertible.
    if (dc->state.graphicsMode != GM_ADVANCED || mode < MWT_IDENTITY || mode > MWT_SET ||
        (mode != MWT_IDENTITY && (!xform || !Invertible(*xform))))
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // With no matrix given, the identity stands in, so that the record and the conversion below
    // have values to work with.
    XFORM given = xform ? *xform : XFORM{1, 0, 0, 1, 0, 0};
    if (dc->recorder)
        dc->recorder->Transform(EMR_MODIFYWORLDTRANSFORM, given, mode);
    QTransform x = FromXform(given);
    QTransform& world = dc->state.world;
    switch (mode) {
    case MWT_IDENTITY:
        world.reset();
        break;
    case MWT_LEFTMULTIPLY:
        // Qt applies the left factor first. With a world scale of 2 and a given shift of 10, a
        // point at 1 goes to (1 + 10) * 2 = 22.
        world = x * world;
        break;
    case MWT_RIGHTMULTIPLY:
        // The given matrix now acts after the world transform: the same point goes to 1 * 2 + 10 =
        // 12.
        world = world * x;
        break;
    // Only MWT_SET is left after the range check; it replaces the transform as SetWorldTransform
    // does.
    default:
        world = x;
        break;
    }
    return TRUE;
}

BOOL GetWorldTransform(HDC hdc, XFORM* xform) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!xform)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    *xform = ToXform(dc->state.world);
    return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    return MapPoints(hdc, points, count, true);
}
BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    return MapPoints(hdc, points, count, false);
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // The position is kept in floating point logical units and rounded for the caller, before the
    // new one overwrites it.
    if (previous)
        *previous = {RoundSat(dc->state.position.x()), RoundSat(dc->state.position.y())};
    if (dc->recorder)
        dc->recorder->Pair(EMR_MOVETOEX, x, y);
    dc->state.position = QPointF(x, y);
    // An open path collects device points, so the transform of this moment is applied; a later
    // change of mapping does not move the point.
    if (dc->path.open)
        dc->path.device.moveTo(dc->ToDevice().map(QPointF(x, y)));
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point) {
    auto dc = FindDC(hdc);
    if (!dc || !point)
        return dc ? Fail(ERROR_INVALID_PARAMETER, FALSE) : FALSE;
    *point = {RoundSat(dc->state.position.x()), RoundSat(dc->state.position.y())};
    return TRUE;
}

// The flags are stored without a check. Failure is all bits set, because 0 is a valid alignment.
UINT SetTextAlign(HDC hdc, UINT align) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0xFFFFFFFF; // GDI_ERROR
    if (dc->recorder)
        dc->recorder->Dword(EMR_SETTEXTALIGN, align);
    UINT old = dc->state.textAlign;
    dc->state.textAlign = align;
    return old;
}

UINT GetTextAlign(HDC hdc) {
    auto dc = FindDC(hdc);
    return dc ? dc->state.textAlign : 0xFFFFFFFF;
}

int SetBkMode(HDC hdc, int mode) {
    return SetMode(hdc, mode, TRANSPARENT, OPAQUE, EMR_SETBKMODE, &DcState::bkMode);
}
int GetBkMode(HDC hdc) {
    return GetMode(hdc, &DcState::bkMode);
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return SetColour(hdc, color, EMR_SETBKCOLOR, &DcState::bkColor);
}
// Does not go through GetMode, whose failure value of 0 would be the colour black.
COLORREF GetBkColor(HDC hdc) {
    auto dc = FindDC(hdc);
    return dc ? dc->state.bkColor : CLR_INVALID;
}
COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return SetColour(hdc, color, EMR_SETTEXTCOLOR, &DcState::textColor);
}
COLORREF GetTextColor(HDC hdc) {
    auto dc = FindDC(hdc);
    return dc ? dc->state.textColor : CLR_INVALID;
}
int SetROP2(HDC hdc, int rop2) {
    return SetMode(hdc, rop2, R2_BLACK, R2_WHITE, EMR_SETROP2, &DcState::rop2);
}
int GetROP2(HDC hdc) {
    return GetMode(hdc, &DcState::rop2);
}
int SetStretchBltMode(HDC hdc, int mode) {
    return SetMode(hdc, mode, BLACKONWHITE, HALFTONE, EMR_SETSTRETCHBLTMODE, &DcState::stretchMode);
}
int GetStretchBltMode(HDC hdc) {
    return GetMode(hdc, &DcState::stretchMode);
}
int SetPolyFillMode(HDC hdc, int mode) {
    return SetMode(hdc, mode, ALTERNATE, WINDING, EMR_SETPOLYFILLMODE, &DcState::fillMode);
}
int GetPolyFillMode(HDC hdc) {
    return GetMode(hdc, &DcState::fillMode);
}
int SetArcDirection(HDC hdc, int direction) {
    return SetMode(hdc, direction, AD_COUNTERCLOCKWISE, AD_CLOCKWISE, EMR_SETARCDIRECTION,
                   &DcState::arcDirection);
}
int GetArcDirection(HDC hdc) {
    return GetMode(hdc, &DcState::arcDirection);
}

BOOL SetMiterLimit(HDC hdc, FLOAT limit, FLOAT* previous) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // Written as a negated comparison so that NaN is refused too. A limit of exactly 1 is allowed,
    // the smallest ratio of miter length to line width.
    if (!(limit >= 1.0f))
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (previous)
        *previous = dc->state.miterLimit;
    if (dc->recorder)
        dc->recorder->Float(EMR_SETMITERLIMIT, limit);
    dc->state.miterLimit = limit;
    return TRUE;
}

// The origin is stored as passed, without going through the mapping.
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = {dc->state.brushOrigin.x(), dc->state.brushOrigin.y()};
    if (dc->recorder)
        dc->recorder->Pair(EMR_SETBRUSHORGEX, x, y);
    dc->state.brushOrigin = {x, y};
    return TRUE;
}

// Takes any spacing, negative ones included. Failure is 0x80000000 and not 0, since 0 is an
// ordinary old value meaning no extra space.
int SetTextCharacterExtra(HDC hdc, int extra) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0x80000000;
    int old = dc->state.charExtra;
    dc->state.charExtra = extra;
    return old;
}
