// Lines, curves and filled shapes in logical coordinates with the selected
// pen and brush.
#pragma once

#include "platform/gdi/gdi_types.h"

BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
// The polygons lie back to back in points, and counts holds one vertex count for each, so points
// must hold their sum: counts {3, 4} with polygons 2 takes 7 points.
BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons);
BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines);
// The first curve takes four points and each further one three, starting where the last ended: two
// curves need a count of 7.
BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count);
// Starts at the current position, so two curves need a count of 6.
BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count);
BOOL PolyDraw(HDC hdc, const POINT* points, const BYTE* types, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// width and height are the full axes of the corner ellipse, not its radii: 20 by 10 rounds 10
// across and 5 down.
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
           int yEnd);
BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
           int yEnd);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
// Both angles are in degrees.
BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle);
// The rectangle without its right and bottom edges, with the given brush.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
// CLR_INVALID outside the surface or the clip.
COLORREF GetPixel(HDC hdc, int x, int y);
