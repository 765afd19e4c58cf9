/*
 * Scales a page to fit a cell, centres it and plays it there record by record. PlayPageInCell
 * works out the rectangle and starts the enumeration; PlayCellRecord then redraws bitmap and text
 * records through StretchDIBits and TextOut and leaves the others to normal playback. The
 * redrawing helpers check sizes and offsets against the record's length before they read its data.
 */
#include "viewer/spool/page_in_cell.h"

#include "platform/dib/dib_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/saturate.h"
#include "viewer/spool/page_entry.h"

#include <QStringEncoder>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

using orvella::gdi::Saturate;

// Passed through the enumeration's LPARAM: records seen so far, and the number the page's header
// gives.
struct Enumeration {
    DWORD played = 0;
    DWORD announced = 0;
};

// A record's fixed part, when the record holds it.
template <class T> bool Fixed(const ENHMETARECORD* record, T& out) {
    // Copying is allowed only when the record is long enough; on false, out is left unset and the
    // caller must stop.
    if (record->nSize < sizeof(T))
        return false;
    std::memcpy(&out, record, sizeof(T));
    return true;
}

const BYTE* Bytes(const ENHMETARECORD* record) {
    return reinterpret_cast<const BYTE*>(record);
}

// count elements of size bytes at offset inside the record.
bool Holds(const ENHMETARECORD* record, std::size_t offset, std::size_t count, std::size_t size) {
    // The offset is tested first so the subtraction cannot wrap, and dividing avoids a product
    // that could overflow. In a record of 100 bytes, offset 80 leaves room for 10 elements of 2
    // bytes. The size must not be zero.
    return offset <= record->nSize && count <= (record->nSize - offset) / size;
}

// What StretchDIBits is called with, as a record gives it.
struct DibCall {
    // Callers fill this by position, so changing the order of the fields means changing both brace
    // lists.
    LONG x, y, cx, cy;
    LONG xSrc, ySrc, cxSrc, cySrc;
    DWORD offBmi, cbBmi, offBits, cbBits;
    UINT usage;
    DWORD rop;
};

// StretchDIBits with the bitmap a record carries, after checking that the
// header and the bits it describes lie inside the record.
void DrawRecordBitmap(HDC hdc, const ENHMETARECORD* record, const DibCall& c) {
    // A record without a bitmap header has no source picture and draws nothing.
    if (c.cbBmi == 0 || !Holds(record, c.offBmi, c.cbBmi, 1) ||
        !Holds(record, c.offBits, c.cbBits, 1))
        return;
    std::span<const BYTE> header(Bytes(record) + c.offBmi, c.cbBmi);
    orvella::dib::DibLayout layout;
    // The sizes that follow from the header must fit those the record states, or StretchDIBits
    // could read past its bits. Spare bytes are accepted.
    if (!orvella::dib::ReadDibLayout(header, c.usage, {}, layout) || layout.headerBytes > c.cbBmi ||
        layout.imageBytes > c.cbBits)
        return;
    // Aligned for the header's fields.
    std::vector<DWORD> info((c.cbBmi + 3) / 4);
    // The word count is rounded up: 1038 header bytes get 260 words, which is 1040 bytes.
    std::memcpy(info.data(), header.data(), c.cbBmi);
    StretchDIBits(hdc, c.x, c.y, c.cx, c.cy, c.xSrc, c.ySrc, c.cxSrc, c.cySrc,
                  Bytes(record) + c.offBits, reinterpret_cast<BITMAPINFO*>(info.data()), c.usage,
                  c.rop);
}

// The source transform and background colour of the record are not used.
void StretchBltAsDib(HDC hdc, const ENHMETARECORD* record) {
    EMRSTRETCHBLT r;
    if (!Fixed(record, r))
        return;
    const EMRBITBLT& b = r.blt;
    DrawRecordBitmap(hdc, record,
                     {b.xDest, b.yDest, b.cxDest, b.cyDest, b.xSrc, b.ySrc, r.cxSrc, r.cySrc,
                      b.offBmiSrc, b.cbBmiSrc, b.offBitsSrc, b.cbBitsSrc, b.iUsageSrc, b.dwRop});
}

void StretchDibAsDib(HDC hdc, const ENHMETARECORD* record) {
    EMRSTRETCHDIBITS r;
    if (!Fixed(record, r))
        return;
    DrawRecordBitmap(hdc, record,
                     {r.xDest, r.yDest, r.cxDest, r.cyDest, r.xSrc, r.ySrc, r.cxSrc, r.cySrc,
                      r.offBmiSrc, r.cbBmiSrc, r.offBitsSrc, r.cbBitsSrc, r.iUsageSrc, r.dwRop});
}

// The characters of an EXTTEXTOUT record, drawn at its reference point.
void ExtTextAsTextOut(HDC hdc, const ENHMETARECORD* record, bool wide) {
    // The ANSI and wide records share this layout and differ in the size of a character.
    EMREXTTEXTOUTW r;
    if (!Fixed(record, r))
        return;
    const EMRTEXT& t = r.emrtext;
    const std::size_t charSize = wide ? sizeof(WCHAR) : 1;
    // The limit of 1048576 characters keeps the count well inside int and bounds the copy below.
    if (t.nChars > (1u << 20) || !Holds(record, t.offString, t.nChars, charSize))
        return;
    const int count = static_cast<int>(t.nChars);
    if (wide) {
        std::vector<WCHAR> text(t.nChars);
        // The string may start at an odd address, so it is copied to storage aligned for WCHAR.
        std::memcpy(text.data(), Bytes(record) + t.offString, t.nChars * charSize);
        TextOutW(hdc, t.ptlReference.x, t.ptlReference.y, text.data(), count);
    } else {
        TextOutA(hdc, t.ptlReference.x, t.ptlReference.y,
                 reinterpret_cast<const char*>(Bytes(record) + t.offString), count);
    }
}

// 16-bit characters in the system's ANSI code page.
std::string ToAnsi(const std::vector<WCHAR>& text) {
    QStringEncoder encoder("windows-1252");
    QString wide = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()),
                                      static_cast<qsizetype>(text.size()));
    // If Qt does not know the code page, Latin-1 stands in, which lacks the euro sign, for
    // example.
    return encoder.isValid() ? QByteArray(encoder(wide)).toStdString()
                             : wide.toLatin1().toStdString();
}

void SmallTextAsTextOut(HDC hdc, const ENHMETARECORD* record) {
    EMRSMALLTEXTOUT r;
    if (!Fixed(record, r) || r.cChars > (1u << 20))
        return;
    // The text follows the fixed part directly when ETO_NO_RECT is set; otherwise a rectangle of
    // 16 bytes comes first.
    const std::size_t at = sizeof r + ((r.fuOptions & ETO_NO_RECT) ? 0 : sizeof(RECTL));
    std::string text;
    if (r.fuOptions & ETO_SMALL_CHARS) {
        if (!Holds(record, at, r.cChars, 1))
            return;
        text.assign(reinterpret_cast<const char*>(Bytes(record) + at), r.cChars);
    } else {
        if (!Holds(record, at, r.cChars, sizeof(WCHAR)))
            return;
        std::vector<WCHAR> wide(r.cChars);
        std::memcpy(wide.data(), Bytes(record) + at, r.cChars * sizeof(WCHAR));
        text = ToAnsi(wide);
    }
    // The length is that of the converted text, which need not equal cChars.
    TextOutA(hdc, r.x, r.y, text.data(), static_cast<int>(text.size()));
}

// Glyph indices name no characters: such text is played as recorded.
bool HoldsGlyphIndices(const ENHMETARECORD* record) {
    EMREXTTEXTOUTW r;
    // A record too short for its fixed part gives false here and is then dropped by the same test
    // in ExtTextAsTextOut.
    if (record->iType == EMR_SMALLTEXTOUT || !Fixed(record, r))
        return false;
    return (r.emrtext.fOptions & ETO_GLYPH_INDEX) != 0;
}

// Returning 0 ends the enumeration. A bitmap or text record that fails its checks still returns 1,
// so the rest of the page is drawn, while a failed normal playback stops the page.
int PlayCellRecord(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles,
                   LPARAM data) {
    auto& state = *reinterpret_cast<Enumeration*>(data);
    if (state.played >= state.announced)
        return 0;
    ++state.played;
    switch (record->iType) {
    case EMR_STRETCHBLT:
        StretchBltAsDib(hdc, record);
        return 1;
    case EMR_STRETCHDIBITS:
        StretchDibAsDib(hdc, record);
        return 1;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        // Leaves the switch, not the function, so the record reaches the normal playback below.
        if (HoldsGlyphIndices(record))
            break;
        ExtTextAsTextOut(hdc, record, record->iType == EMR_EXTTEXTOUTW);
        return 1;
    case EMR_SMALLTEXTOUT:
        SmallTextAsTextOut(hdc, record);
        return 1;
    default:
        break;
    }
    return PlayEnhMetaFileRecord(hdc, table, record, static_cast<UINT>(handles)) ? 1 : 0;
}

} // namespace

void PlayPageInCell(HDC sheet, HENHMETAFILE page, const RECT& cell) {
    ENHMETAHEADER header{};
    ScreenExtent extent;
    if (!GetEnhMetaFileHeader(page, sizeof header, &header) ||
        !FrameInScreenPixels(header.rclFrame, extent))
        return;
    const int pw = Saturate(extent.width), ph = Saturate(extent.height);
    // Besides skipping empty pages, this keeps the two divisions below from dividing by zero.
    if (pw <= 0 || ph <= 0)
        return;
    // In wide integers: a cell may lie anywhere a context reaches.
    const long long cellWidth = static_cast<long long>(cell.right) - cell.left;
    const long long cellHeight = static_cast<long long>(cell.bottom) - cell.top;
    // The smaller of the two ratios wins, so the page fits both ways. A page of 800 x 1000 in a
    // cell of 2400 x 2000 starts at 3, which would need a height of 3000, and drops to 2. It
    // becomes 1600 x 2000, with 400 free on either side.
    double s = static_cast<double>(cellWidth) / pw;
    if (cellHeight < s * ph)
        s = static_cast<double>(cellHeight) / ph;
    const int w = Saturate(pw * s), h = Saturate(ph * s);
    const int left = Saturate(static_cast<double>(cell.left + (cellWidth - w) / 2));
    const int top = Saturate(static_cast<double>(cell.top + (cellHeight - h) / 2));
    // The far edges are added as doubles, since left + w could overflow an int near the end of its
    // range.
    const RECT placed{left, top, Saturate(static_cast<double>(left) + w),
                      Saturate(static_cast<double>(top) + h)};
    // The state may live on the stack because EnumEnhMetaFile makes its calls before it returns.
    Enumeration state{0, header.nRecords};
    EnumEnhMetaFile(sheet, page, PlayCellRecord, &state, &placed);
}
