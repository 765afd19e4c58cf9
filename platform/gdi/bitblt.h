// Block transfers: pattern fills, copies between contexts, DIB bits onto a
// context, with raster operations.
#pragma once

#include "platform/dib/bitmap_info.h"
#include "platform/dib/rop.h"
#include "platform/gdi/gdi_types.h"

#include <memory>

struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};
inline constexpr BYTE AC_SRC_OVER = 0;
inline constexpr BYTE AC_SRC_ALPHA = 1;

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop);
// Fore raster operation where the mask bit is 1, back where it is 0.
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
             HBITMAP mask, int xMask, int yMask, DWORD rop4);
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                    int widthSrc, int heightSrc, UINT transparent);
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, BLENDFUNCTION blend);
// Returns the number of scan lines drawn, 0 on failure.
int StretchDIBits(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSrc, int ySrc,
                  int widthSrc, int heightSrc, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage);

namespace orvella::gdi {

class Brush;
// PatBlt with a given brush instead of the selected one (FillRect).
BOOL PatBltWithBrush(HDC hdc, const RECT& rect, const std::shared_ptr<Brush>& brush, DWORD rop);

} // namespace orvella::gdi
