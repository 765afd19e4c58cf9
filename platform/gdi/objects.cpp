/*
 * Creates pens, brushes, fonts and the stock objects, and answers the general calls on handles:
 * stock lookup, deletion, description and type. The creating functions check their arguments,
 * build the object and register it to obtain a handle. Fonts are stored with wide face names: ANSI
 * descriptions are widened on the way in, and GetObjectA narrows them on the way out. The stock
 * objects are built together on first use, and their flag keeps DeleteObject from removing them.
 */
#include "platform/gdi/objects.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/recorder.h"
#include "platform/kernel/last_error.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace orvella::gdi {
namespace {

// Registering gives the object the handle that GetStockObject later returns. The caller keeps a
// second reference in the stock table.
template <class T> std::shared_ptr<T> MarkStock(std::shared_ptr<T> object) {
    object->stock = true;
    AddObject(object);
    return object;
}

// The array is indexed by the stock constants themselves. A slot that the constructor does not
// fill stays null, and GetStockObject refuses it.
struct Stock {
    std::array<std::shared_ptr<GdiObject>, STOCK_LAST + 1> objects;
    Stock() {
        const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                  RGB(64, 64, 64), RGB(0, 0, 0)};
        // greys is indexed by the brush constant, so its order from white to black must follow
        // that of the constants.
        for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i)
            objects[i] = MarkStock(MakeBrush(BS_SOLID, greys[i], 0));
        objects[NULL_BRUSH] = MarkStock(MakeBrush(BS_NULL, 0, 0));
        objects[WHITE_PEN] = MarkStock(MakePen(PS_SOLID, 0, RGB(255, 255, 255)));
        objects[BLACK_PEN] = MarkStock(MakePen(PS_SOLID, 0, 0));
        objects[NULL_PEN] = MarkStock(MakePen(PS_NULL, 0, 0));
        objects[DC_BRUSH] = MarkStock(MakeBrush(BS_SOLID, RGB(255, 255, 255), 0));
        objects[DC_PEN] = MarkStock(MakePen(PS_SOLID, 0, 0));
        objects[DEFAULT_PALETTE] = MarkStock(std::make_shared<Palette>());
        struct FontSpec {
            int index;
            const char* face;
            LONG height;
            LONG weight;
            BYTE pitch;
        };
        // A positive height is that of the character cell, a negative one that of the characters
        // without internal leading, as with the -11 of DEFAULT_GUI_FONT.
        const FontSpec fonts[] = {
            {OEM_FIXED_FONT, "Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN},
            {ANSI_FIXED_FONT, "Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN},
            {ANSI_VAR_FONT, "MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS},
            {SYSTEM_FONT, "System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS},
            {DEVICE_DEFAULT_FONT, "System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS},
            {SYSTEM_FIXED_FONT, "Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN},
            {DEFAULT_GUI_FONT, "MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS},
        };
        for (const FontSpec& stock : fonts) {
            LOGFONTA lf{};
            lf.lfHeight = stock.height;
            lf.lfWeight = stock.weight;
            lf.lfPitchAndFamily = stock.pitch;
            // lf starts zeroed and the copy stops one short of the array, so the name always ends
            // in a zero.
            std::strncpy(lf.lfFaceName, stock.face, LF_FACESIZE - 1);
            auto font = std::make_shared<Font>();
            font->lf = WideLogFont(lf);
            objects[stock.index] = MarkStock(font);
        }
    }
};

// The static is initialised once even if several threads arrive together. As the table is never
// destroyed, code running during exit can still use it.
Stock& TheStock() {
    static Stock* stock = new Stock; // handed out until exit
    return *stock;
}

} // namespace

// The cast is unchecked and so is the index: pass only the index of a stock pen. The brush and
// font versions below ask the same of their callers.
std::shared_ptr<Pen> StockPen(int index) {
    return std::static_pointer_cast<Pen>(TheStock().objects[index]);
}
std::shared_ptr<Brush> StockBrush(int index) {
    return std::static_pointer_cast<Brush>(TheStock().objects[index]);
}
std::shared_ptr<Font> StockFont(int index) {
    return std::static_pointer_cast<Font>(TheStock().objects[index]);
}
std::shared_ptr<Palette> StockPalette() {
    return std::static_pointer_cast<Palette>(TheStock().objects[DEFAULT_PALETTE]);
}

// Compares addresses, so a created object with the same values as a stock one gives -1. Pass a
// real object, since an empty slot compares equal to null.
int StockIndexOf(const GdiObject* object) {
    const auto& objects = TheStock().objects;
    for (int i = 0; i <= STOCK_LAST; ++i)
        if (objects[i].get() == object)
            return i;
    return -1;
}

// A negative width counts by its size, -5 as 5. INT_MIN has no positive counterpart in an int, so
// it becomes INT_MAX. The top byte of the colour is cleared, leaving the three channels.
std::shared_ptr<Pen> MakePen(DWORD style, int width, COLORREF color) {
    auto pen = std::make_shared<Pen>();
    pen->style = style;
    pen->width = width == INT_MIN ? INT_MAX : std::abs(width);
    pen->color = color & 0x00FFFFFF;
    return pen;
}

std::shared_ptr<Brush> MakeBrush(UINT style, COLORREF color, ULONG hatch) {
    auto brush = std::make_shared<Brush>();
    brush->style = style;
    brush->color = color & 0x00FFFFFF;
    brush->hatch = static_cast<int>(hatch);
    return brush;
}

// The fields before the face name have the same layout in both structs and are copied as one
// block. A name that fills its 32 bytes without a zero stays unterminated here;
// CreateFontIndirectW then ends it.
LOGFONTW WideLogFont(const LOGFONTA& font) {
    LOGFONTW w{};
    std::memcpy(&w, &font, offsetof(LOGFONTA, lfFaceName));
    // Face names are ASCII in practice; other bytes are taken as Latin-1.
    for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i]; ++i)
        w.lfFaceName[i] = static_cast<unsigned char>(font.lfFaceName[i]);
    return w;
}

// Stops after 31 characters so that the zero at the end survives. Characters below 256 keep their
// value, the reverse of WideLogFont, and others become question marks: 0x00E9 gives the byte 0xE9,
// 0x4E00 gives '?'.
LOGFONTA NarrowLogFont(const LOGFONTW& font) {
    LOGFONTA a{};
    std::memcpy(&a, &font, offsetof(LOGFONTW, lfFaceName));
    for (int i = 0; i < LF_FACESIZE - 1 && font.lfFaceName[i]; ++i)
        a.lfFaceName[i] = font.lfFaceName[i] < 256 ? static_cast<char>(font.lfFaceName[i]) : '?';
    return a;
}

} // namespace orvella::gdi

using namespace orvella::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
    // As an unsigned value a negative style is very large, so the one comparison below refuses it
    // too.
    DWORD kind = static_cast<DWORD>(style);
    if (kind > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Wide pens are geometric with round ends; so are inside-frame pens.
    if (width > 1 && kind != PS_NULL)
        kind |= PS_GEOMETRIC;
    return AddTyped<HPEN>(MakePen(kind, width, color));
}

// The width is a point of which only x counts. The style is checked in CreatePen.
HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                  const DWORD* styles) {
    DWORD kind = style & PS_STYLE_MASK;
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // A user style needs 1 to 16 dash lengths and an array to read them from.
    bool badUserStyle = kind == PS_USERSTYLE && (styleCount == 0 || styleCount > 16 || !styles);
    // Pens that are not geometric must be 1 wide, and only a user style may bring dash lengths.
    // Widths above 0x7FFFFFFF would not fit the int that MakePen takes.
    if (!brush || kind > PS_ALTERNATE || badUserStyle || (!geometric && width != 1) ||
        (kind != PS_USERSTYLE && styleCount != 0) || width > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The full style is stored, not just kind, so the type bits and any other flags stay with the
    // pen.
    auto pen = MakePen(style, static_cast<int>(width), brush->lbColor);
    pen->extended = true;
    pen->brushStyle = brush->lbStyle;
    pen->hatch = brush->lbHatch;
    if (kind == PS_USERSTYLE)
        pen->dashes.assign(styles, styles + styleCount);
    // A pen with a null brush draws nothing, so its line style is replaced by PS_NULL while the
    // other style bits stay.
    if (brush->lbStyle == BS_NULL)
        pen->style = (pen->style & ~PS_STYLE_MASK) | PS_NULL;
    return AddTyped<HPEN>(pen);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return AddTyped<HBRUSH>(MakeBrush(BS_SOLID, color, 0));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AddTyped<HBRUSH>(MakeBrush(BS_HATCHED, color, static_cast<ULONG>(hatch)));
}

// Each style uses only the fields it needs: solid ignores the hatch, and null ignores both hatch
// and colour. Pattern styles end in the default case; CreatePatternBrush makes those from a
// bitmap.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        return AddTyped<HBRUSH>(MakeBrush(BS_NULL, 0, 0));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    auto source = Find<Bitmap>(bitmap);
    if (!source)
        return nullptr;
    auto brush = MakeBrush(BS_PATTERN, 0, 0);
    brush->monoPattern = source->bitsPixel == 1;
    brush->pattern = source->LogicalImage(); // a copy: later drawing on it is not seen
    // The brush has no handle yet, so returning here simply releases it.
    if (brush->pattern.isNull()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return AddTyped<HBRUSH>(brush);
}

// The description is copied, so the caller's struct need not outlive the call. The last character
// is forced to zero because the caller may have filled the whole name.
HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<Font>();
    object->lf = *font;
    object->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return AddTyped<HFONT>(object);
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTW w = WideLogFont(*font);
    return CreateFontIndirectW(&w);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Only the low byte of each DWORD from here on is kept: 0x180 becomes 0x80.
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Repeated calls for an index return the same handle, as the object is shared and not made anew.
HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index > STOCK_LAST || !TheStock().objects[index]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return TheStock().objects[index]->handle;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto found = FindObject(object);
    if (!found)
        return FALSE;
    // Device contexts and metafiles are refused as wrong handles; they are not released through
    // this call.
    switch (found->ObjectType()) {
    case OBJ_DC:
    case OBJ_MEMDC:
    case OBJ_ENHMETADC:
    case OBJ_ENHMETAFILE:
        ReportWrongHandle();
        return FALSE;
    default:
        break;
    }
    // Deleting a stock object reports success but leaves it in place, so its handle stays valid
    // for other users.
    if (found->stock)
        return TRUE;
    // found holds a reference until the function returns, so the address passed here is valid
    // throughout.
    ForgetRecordedObject(found.get());
    // A device context that still selects it keeps it alive until deselected.
    return RemoveObject(object);
}

// Without a buffer the result is the size needed. Otherwise as much as fits is copied: size 28 for
// a font gives the 28 bytes before the face name, size 100 the full 60. A size of zero or less
// copies nothing and returns 0.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    auto found = FindObject(object);
    if (!found)
        return 0;
    auto copyOut = [&](const auto& value) -> int {
        int need = static_cast<int>(sizeof value);
        if (!buffer)
            return need;
        int n = size < need ? size : need;
        if (n <= 0)
            return 0;
        std::memcpy(buffer, &value, static_cast<std::size_t>(n));
        return n;
    };
    if (auto pen = std::dynamic_pointer_cast<Pen>(found)) {
        // The width goes into x, with y zero. Pens from ExtCreatePen take this branch too and come
        // back as a plain LOGPEN, without their dash lengths.
        LOGPEN lp{pen->Kind(), {pen->width, 0}, pen->color};
        return copyOut(lp);
    }
    if (auto brush = std::dynamic_pointer_cast<Brush>(found)) {
        LOGBRUSH lb{brush->style, brush->color, static_cast<ULONG>(brush->hatch)};
        return copyOut(lb);
    }
    if (auto font = std::dynamic_pointer_cast<Font>(found))
        return copyOut(NarrowLogFont(font->lf));
    if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(found))
        return copyOut(bitmap->Describe());
    // Reached by live objects of other kinds, such as the stock palette, which have no description
    // here.
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// 0 means that the handle leads to no object.
DWORD GetObjectType(HGDIOBJ object) {
    auto found = FindObject(object);
    return found ? found->ObjectType() : 0;
}
