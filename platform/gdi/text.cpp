/*
 * Draws and measures text by turning it into glyphs with device-pixel positions, then painting
 * them, adding their outlines to an open path, or recording them. The output calls convert their
 * text to UTF-16 and end in TextRun, while measuring goes through MeasureLogical; both rest on
 * FrameFor for the scales and on Layout for the advances, so measured and drawn widths agree.
 * DrawText splits its text into lines, measures them and hands each to TextRun. The device context
 * supplies font, colours, alignment and current position, and TextRun moves that position when
 * TA_UPDATECP is set.
 */
#include "platform/gdi/text.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_support.h"
#include "platform/gdi/font_match.h"
#include "platform/gdi/glyph_cache.h"
#include "platform/gdi/mac_glyph_order.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/saturate.h"
#include "platform/gdi/state.h"
#include "platform/kernel/last_error.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QStringDecoder>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

using namespace orvella::gdi;

namespace {

// Sets the error code and gives a zero that callers returning int pass on as well, so a failed
// DrawText reports height 0.
BOOL Invalid() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// How logical text units become device pixels along and across the
// baseline, and the baseline's direction on the device.
struct TextFrame {
    double xscale = 1;
    double yscale = 1;
    double angle = 0; // degrees, clockwise on the device as Qt rotates
};

// Under GM_ADVANCED the scales are the device lengths of the logical unit vectors and the angle is
// the direction of the x one. A transform that doubles and turns by 90 degrees maps (1, 0) to (0,
// 2), which gives xscale 2 and angle 90.
TextFrame FrameFor(const DeviceContext& dc) {
    QTransform t = dc.ToDevice();
    TextFrame f;
    double esc = dc.state.font->lf.lfEscapement / 10.0;
    if (dc.state.graphicsMode == GM_ADVANCED) {
        QPointF d = t.map(QPointF(1, 0)) - t.map(QPointF(0, 0));
        QPointF u = t.map(QPointF(0, 1)) - t.map(QPointF(0, 0));
        f.xscale = std::hypot(d.x(), d.y());
        f.yscale = std::hypot(u.x(), u.y());
        f.angle = std::atan2(d.y(), d.x()) * 180 / std::numbers::pi;
        // A mirrored x axis runs the text backwards: keep it readable.
        if (t.m11() < 0 && std::abs(t.m12()) < 1e-9)
            f.angle = 0;
    } else {
        // Outside GM_ADVANCED the text stays level, so only magnitudes matter. The absolute values
        // keep a scale positive when a mapping mode flips an axis.
        f.xscale = std::abs(t.m11()) + std::abs(t.m21());
        f.yscale = std::abs(t.m22()) + std::abs(t.m12());
    }
    // Measuring, metrics and recording divide by these scales, so a degenerate transform must not
    // leave a zero here.
    if (f.xscale <= 0)
        f.xscale = 1;
    if (f.yscale <= 0)
        f.yscale = 1;
    // lfEscapement counts tenths of a degree counterclockwise while the angle runs clockwise,
    // hence the subtraction: an escapement of 900 on an unrotated device gives -90.
    f.angle -= esc;
    return f;
}

// One laid-out string, with its baseline starting at (0, 0). The x of each position is divided by
// the font's stretch, because the drawing transform multiplies it back in; width is already
// stretched.
struct Run {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double width = 0; // device pixels along the baseline
    double rise = 0;  // device pixels across it, from ETO_PDY
};

// Walks the glyphs with a pen that starts at zero, storing the pen before each advance. Advances
// come from dx if given, otherwise from the font plus the character extra. Requires a valid raw
// font, and a dx with one entry per glyph, or two with pdy.
Run Layout(const DeviceContext& dc, const MatchedFont& font, const TextFrame& frame,
           std::u16string_view text, const INT* dx, bool pdy, bool glyphIndex) {
    Run run;
    if (glyphIndex) {
        bool mapped = IsCoreFaceSubstituted(FaceName(dc.state.font->lf));
        for (char16_t g : text) {
            char16_t ch = mapped ? MacGlyphCharacter(g) : 0;
            quint32 id = g;
            // The index is turned back into a character and looked up in the font at hand, since
            // the substitute numbers its glyphs differently. An index without a character becomes
            // a space, and a failed lookup becomes glyph 0.
            if (mapped) {
                QList<quint32> one = font.raw.glyphIndexesForString(QString(QChar(ch ? ch : u' ')));
                id = one.isEmpty() ? 0 : one.front();
            }
            run.glyphs.push_back(id);
        }
    } else {
        QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        run.glyphs = font.raw.glyphIndexesForString(s);
    }
    QList<QPointF> advances =
        font.raw.advancesForGlyphIndexes(run.glyphs, QRawFont::SeparateAdvances);
    double x = 0, y = 0;
    // charExtra is in logical units, while the pen moves in device pixels.
    double extra = dc.state.charExtra * frame.xscale;
    for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
        // With a stretch of 0.5 and the pen at 10, the stored x is 20, which the drawing transform
        // brings back to 10.
        run.positions.push_back(QPointF(x / font.stretch, y));
        if (dx) {
            // With ETO_PDY the advances are x, y pairs, so glyph 3 reads dx[6] and dx[7]. A
            // positive y advance moves up, hence the subtraction from a y that grows downwards.
            std::size_t at = static_cast<std::size_t>(i) * (pdy ? 2 : 1);
            x += dx[at] * frame.xscale;
            if (pdy)
                y -= dx[at + 1] * frame.yscale;
        } else {
            x += (i < advances.size() ? advances[i].x() : 0) * font.stretch + extra;
        }
    }
    run.width = x;
    run.rise = y;
    return run;
}

// The run's advances in logical units, rounded where they add up so that
// the sum keeps the run's width; none when glyphs and characters differ.
// Character extra has no record of its own, so a recording carries it so.
std::vector<INT> LogicalAdvances(const Run& run, const MatchedFont& font, const TextFrame& frame,
                                 std::size_t characters) {
    std::vector<INT> advances;
    if (static_cast<std::size_t>(run.glyphs.size()) != characters)
        return advances;
    int previous = 0;
    for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
        // The last glyph has no successor to mark its end, so the run's width closes it.
        double end =
            i + 1 < run.glyphs.size() ? run.positions[i + 1].x() * font.stretch : run.width;
        // Rounding the running end instead of each advance keeps errors from adding up: ends at
        // 3.4, 6.8 and 10.2 round to 3, 7 and 10 and give advances 3, 4, 3, where rounding 3.4
        // three times would total 9.
        int rounded = RoundSat(end / frame.xscale);
        advances.push_back(rounded - previous);
        previous = rounded;
    }
    return advances;
}

// Gives the step from the reference point to the start of the baseline, before rotation. TA_CENTER
// contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so the wider masks are compared in
// full and first. With top alignment the baseline lies one ascent below the reference point.
QPointF AlignOffset(UINT align, const MatchedFont& font, double width) {
    double x = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        x = -width / 2;
    else if (align & TA_RIGHT)
        x = -width;
    double y = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        y = 0;
    else if (align & TA_BOTTOM)
        y = -font.descent;
    else
        y = font.ascent;
    return {x, y};
}

// The rectangle is normalized because its top may exceed its bottom when logical y grows upwards.
// Under a rotation the result is the upright box around the turned rectangle.
QRectF LogicalToDeviceRect(const DeviceContext& dc, const RECT& r) {
    return dc.ToDevice().mapRect(
        QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized());
}

// Common end of the text output calls. The order matters: the run is laid out first, then
// recorded, then the current position moves, and only then does the text go to the path or the
// painter, so the early returns below skip none of the bookkeeping.
BOOL TextRun(HDC hdc, int x, int y, UINT options, const RECT* rect, std::u16string_view text,
             const INT* dx) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // Empty text needs no glyphs, so a call that only fills its rectangle gets past this check.
    if (!text.empty() && !EnsureFontSupport())
        return Invalid();
    const DcState& s = dc->state;
    bool pdy = (options & ETO_PDY) != 0;
    bool glyphIndex = (options & ETO_GLYPH_INDEX) != 0;
    bool updateCp = (s.textAlign & TA_UPDATECP) != 0;
    QPointF reference = updateCp ? s.position : QPointF(x, y);
    TextFrame frame = FrameFor(*dc);
    const MatchedFont& font = CachedFont(s.font->lf, frame.yscale, dc->antialias);
    // Without a usable font the run stays empty, but recording and the rectangle fill still take
    // place.
    Run run = text.empty() || !font.raw.isValid()
                  ? Run{}
                  : Layout(*dc, font, frame, text, dx, pdy, glyphIndex);
    if (dc->recorder) {
        std::vector<INT> spacing;
        if (dx)
            spacing.assign(dx, dx + text.size() * (pdy ? 2 : 1));
        else if (s.charExtra != 0)
            spacing = LogicalAdvances(run, font, frame, text.size());
        // The text record keeps logical coordinates, whereas the bounds and area added further
        // down are in device pixels.
        POINT at{RoundSat(reference.x()), RoundSat(reference.y())};
        dc->recorder->Text(at, options, rect,
                           std::span(reinterpret_cast<const WCHAR*>(text.data()), text.size()),
                           spacing, 1.0f, 1.0f);
    }
    QTransform t = dc->ToDevice();
    QPointF origin = t.map(reference);
    QPointF offset = AlignOffset(s.textAlign, font, run.width);
    // Text space has its origin at the reference point and x along the baseline. Points are
    // rotated first and moved second: with origin (100, 50) and angle 90, the point (10, 0) lands
    // on (100, 60).
    QTransform local = QTransform().translate(origin.x(), origin.y()).rotate(frame.angle);
    // The cell spans the run's width from ascent to descent. With top alignment the two ascents
    // cancel and it begins at the reference point itself.
    QRectF cell(offset.x(), offset.y() - font.ascent, run.width, font.ascent + font.descent);
    if (dc->recorder) {
        dc->recorder->AddBounds(local.mapRect(cell));
        if (rect && (options & ETO_OPAQUE))
            dc->recorder->AddArea(LogicalToDeviceRect(*dc, *rect));
    }
    // Centred text leaves the position where it was. The new point is taken on the reference line
    // rather than the baseline, so successive calls stay aligned, and it is mapped back to logical
    // units; if the transform has no inverse the position stays unchanged.
    if (updateCp && (s.textAlign & TA_CENTER) != TA_CENTER) {
        // Left-aligned text moves the position past its end, right-aligned to its start.
        bool ok = false;
        QTransform back = t.inverted(&ok);
        double end = (s.textAlign & TA_RIGHT) ? offset.x() : offset.x() + run.width;
        if (ok)
            dc->state.position = back.map(local.map(QPointF(end, run.rise)));
    }
    // An open path collects the glyph outlines in device coordinates and nothing is painted,
    // neither background nor rectangle.
    if (dc->path.open) {
        QPainterPath glyphs;
        for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
            QPainterPath g = font.raw.pathForGlyph(run.glyphs[i]);
            glyphs.addPath(g.translated(run.positions[i]));
        }
        // The leftmost factor applies first: stretch the outlines, shift them by the alignment,
        // then rotate and place them.
        QTransform place = QTransform::fromScale(font.stretch, 1) *
                           QTransform::fromTranslate(offset.x(), offset.y()) * local;
        dc->path.device.addPath(place.map(glyphs));
        return TRUE;
    }
    // With no painter the call still succeeds, since recording and the position update are already
    // done.
    QPainter* painter = dc->Painter();
    if (!painter)
        return TRUE;
    // Everything changed from here on, including composition mode, clip and transform, is undone
    // by the restore at the end.
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::Antialiasing, dc->antialias);
    QRectF clipRect;
    // The rectangle is in device coordinates, so it has to be filled and clipped before the text
    // transform is set. The clip narrows the one in force and does not replace it.
    if (rect) {
        clipRect = LogicalToDeviceRect(*dc, *rect);
        if (options & ETO_OPAQUE)
            painter->fillRect(clipRect, ColorOf(s.bkColor));
        if (options & ETO_CLIPPED)
            painter->setClipRect(clipRect, Qt::IntersectClip);
    }
    // The painter's own transform stays the outermost step, so text lands on the same surface
    // coordinates as the rectangle fill.
    QTransform surface = painter->transform();
    painter->setTransform(local * surface);
    if (s.bkMode == OPAQUE && !run.glyphs.isEmpty())
        painter->fillRect(cell, ColorOf(s.bkColor));
    if (!run.glyphs.isEmpty()) {
        QColor color = ColorOf(s.textColor);
        // Only the glyphs need the stretch. The cell and the lines below use run.width, which
        // already includes it, so the plain transform is set again afterwards.
        painter->setTransform(QTransform::fromScale(font.stretch, 1) *
                              QTransform::fromTranslate(offset.x(), offset.y()) * local * surface);
        DrawGlyphs(*painter, font, run.glyphs, run.positions, color, dc->antialias);
        painter->setTransform(local * surface);
        if (font.font.underline() || font.font.strikeOut()) {
            // The lines are a fourteenth of the em thick but at least one pixel: an em of 28 gives
            // 2, an em of 10 gives 1.
            double thickness = std::max(1.0, font.emPixels / 14);
            if (font.font.underline())
                painter->fillRect(
                    QRectF(offset.x(), offset.y() + font.descent / 2, run.width, thickness), color);
            if (font.font.strikeOut())
                painter->fillRect(
                    QRectF(offset.x(), offset.y() - font.ascent / 3, run.width, thickness), color);
        }
    }
    painter->restore();
    return TRUE;
}

std::u16string Wide(const WCHAR* text, std::size_t count) {
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text), count) : std::u16string();
}

struct Extent {
    double width = 0;
    double height = 0;
};

// Lays the text out in device pixels and divides by the frame's scales to return to logical units.
// Empty text has width 0 but keeps the full line height, which DrawTextWide uses.
Extent MeasureLogical(DeviceContext& dc, std::u16string_view text) {
    TextFrame frame = FrameFor(dc);
    const MatchedFont& font = CachedFont(dc.state.font->lf, frame.yscale, dc.antialias);
    Extent e;
    e.height = (font.ascent + font.descent) / frame.yscale;
    if (text.empty() || !font.raw.isValid())
        return e;
    Run run = Layout(dc, font, frame, text, nullptr, false, false);
    e.width = run.width / frame.xscale;
    return e;
}

// Lines of DrawText: split at line breaks unless single-line, and at word
// boundaries to fit the width when asked.
std::vector<std::u16string> SplitLines(DeviceContext& dc, const std::u16string& text, UINT format,
                                       double width) {
    std::vector<std::u16string> lines;
    if (format & DT_SINGLELINE) {
        std::u16string one;
        for (char16_t c : text)
            one.push_back(c == u'\r' || c == u'\n' ? u' ' : c);
        lines.push_back(one);
        return lines;
    }
    std::u16string current;
    auto flush = [&] {
        lines.push_back(current);
        current.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // A carriage return followed by a line feed counts as one break.
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            flush();
        } else if (c == u'\n') {
            flush();
        } else {
            current.push_back(c);
            // The line is measured again after each added character. Once it is too wide, it
            // breaks at its last space, which is dropped: if "aa b" fits and "aa bb" does not,
            // "aa" is flushed and "bb" starts the next line. A word without a space before it
            // stays whole and may exceed the width.
            if ((format & DT_WORDBREAK) && MeasureLogical(dc, current).width > width) {
                std::size_t space = current.find_last_of(u' ');
                if (space != std::u16string::npos && space > 0) {
                    std::u16string rest = current.substr(space + 1);
                    current.resize(space);
                    flush();
                    current = rest;
                }
            }
        }
    }
    flush();
    return lines;
}

// Drops single ampersands and turns a double one into one: "&File" becomes "File" and "A && B"
// becomes "A & B".
std::u16string StripPrefixes(const std::u16string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                out.push_back(u'&'), ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// Tab stops lie 8 characters apart: after "ab" a tab adds 6 spaces, and exactly on a stop it adds
// 8.
std::u16string ExpandTabs(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'\t')
            out.append(8 - out.size() % 8, u' ');
        else
            out.push_back(c);
    }
    return out;
}

int DrawTextWide(HDC hdc, std::u16string text, LPRECT rect, UINT format) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    if (!rect)
        return Invalid();
    if (!EnsureFontSupport())
        return Invalid();
    // Prefixes go before tabs are expanded, so that removed ampersands do not count towards the
    // tab columns.
    if (!(format & DT_NOPREFIX))
        text = StripPrefixes(text);
    if (format & (DT_EXPANDTABS | DT_TABSTOP))
        text = ExpandTabs(text);
    RECT& r = *rect;
    double width = r.right - r.left;
    std::vector<std::u16string> lines = SplitLines(*dc, text, format, width);
    double lineHeight = MeasureLogical(*dc, u"").height;
    double total = lineHeight * static_cast<double>(lines.size());
    double widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, MeasureLogical(*dc, line).width);
    // Only measures: left and top stay, right and bottom are set, and nothing is drawn. Rounding
    // up keeps the rectangle from being smaller than the text.
    if (format & DT_CALCRECT) {
        r.right = r.left + CeilSat(widest);
        r.bottom = r.top + CeilSat(total);
        return CeilSat(total);
    }
    double top = r.top;
    // A line placed low answers with its bottom edge, counted from the top.
    bool placedLow = (format & DT_SINGLELINE) && (format & (DT_BOTTOM | DT_VCENTER));
    if (placedLow) {
        if (format & DT_BOTTOM)
            top = r.bottom - lineHeight;
        else
            top = r.top + (r.bottom - r.top - lineHeight) / 2;
    }
    // The coordinates below are top-left corners, so the caller's alignment must not apply. This
    // also clears TA_UPDATECP, which would make TextRun ignore them.
    UINT oldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    for (const auto& line : lines) {
        double w = MeasureLogical(*dc, line).width;
        double left = r.left;
        if (format & DT_CENTER)
            left = r.left + (width - w) / 2;
        else if (format & DT_RIGHT)
            left = r.right - w;
        TextRun(hdc, RoundSat(left), RoundSat(top), options, rect, line, nullptr);
        top += lineHeight;
    }
    SetTextAlign(hdc, oldAlign);
    // After the loop top has moved past the line. For a rectangle from 0 to 100 and a line height
    // of 20, DT_VCENTER starts at 40 and returns 60.
    return placedLow ? CeilSat(top - r.top) : CeilSat(total);
}

std::size_t Length(const char* text, int count) {
    return count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
}

// A negative count means zero-terminated text, so the terminator must then be present.
std::size_t Length(const WCHAR* text, int count) {
    if (count >= 0)
        return static_cast<std::size_t>(count);
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

} // namespace

namespace orvella::gdi {

// Both decodings give one UTF-16 unit per byte, which ExtTextOutA needs to match its advances.
// They differ from 0x80 to 0x9F: 0x80 is the euro sign in windows-1252 but a control character in
// Latin-1.
std::u16string AnsiToWide(const char* text, std::size_t count) {
    if (!text || count == 0)
        return {};
    QStringDecoder decoder("windows-1252");
    QString s = decoder.isValid()
                    ? QString(decoder(QByteArrayView(text, static_cast<qsizetype>(count))))
                    : QString::fromLatin1(text, static_cast<qsizetype>(count));
    return s.toStdU16String();
}

} // namespace orvella::gdi

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    if (!text || count < 0)
        return Invalid();
    return TextRun(hdc, x, y, 0, nullptr, AnsiToWide(text, static_cast<std::size_t>(count)),
                   nullptr);
}

BOOL TextOutW(HDC hdc, int x, int y, const WCHAR* text, int count) {
    if (!text || count < 0)
        return Invalid();
    return TextRun(hdc, x, y, 0, nullptr, Wide(text, static_cast<std::size_t>(count)), nullptr);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* dx) {
    // Null text is allowed with a count of zero, as for a call that only fills its rectangle.
    if (!text && count)
        return Invalid();
    std::u16string wide = AnsiToWide(text, count);
    // One advance per byte; single-byte text keeps them one to one.
    std::vector<INT> spacing;
    if (dx && wide.size() == count)
        spacing.assign(dx, dx + count * ((options & ETO_PDY) ? 2 : 1));
    // The bytes have become characters, so the glyph index flag must not reach TextRun. Without
    // matching advances the font's own are used.
    return TextRun(hdc, x, y, options & ~ETO_GLYPH_INDEX, rect, wide,
                   spacing.empty() ? nullptr : spacing.data());
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text,
                 UINT count, const INT* dx) {
    if (!text && count)
        return Invalid();
    return TextRun(hdc, x, y, options, rect, Wide(text, count), dx);
}

namespace {

// Checks the handle first, so a bad one fails even when count is 0. The rectangle is passed on
// only if the flags use it, and strings drawn before a failure stay drawn.
template <class PolyText, class Draw>
BOOL EachText(HDC hdc, const PolyText* texts, int count, Draw draw) {
    if (!FindDC(hdc))
        return FALSE;
    if (count < 0 || (count > 0 && !texts))
        return Invalid();
    for (int i = 0; i < count; ++i) {
        const PolyText& t = texts[i];
        const RECT* rect = (t.uiFlags & (ETO_OPAQUE | ETO_CLIPPED)) ? &t.rcl : nullptr;
        if (!draw(hdc, t.x, t.y, t.uiFlags, rect, t.lpstr, t.n, t.pdx))
            return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL PolyTextOutA(HDC hdc, const POLYTEXTA* texts, int count) {
    return EachText(hdc, texts, count, ExtTextOutA);
}

BOOL PolyTextOutW(HDC hdc, const POLYTEXTW* texts, int count) {
    return EachText(hdc, texts, count, ExtTextOutW);
}

int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    if (!text)
        return Invalid();
    return DrawTextWide(hdc, AnsiToWide(text, Length(text, count)), rect, format);
}

int DrawTextW(HDC hdc, const WCHAR* text, int count, LPRECT rect, UINT format) {
    if (!text)
        return Invalid();
    return DrawTextWide(hdc, Wide(text, Length(text, count)), rect, format);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    if (!text || !size || count < 0)
        return Invalid();
    std::u16string wide = AnsiToWide(text, static_cast<std::size_t>(count));
    // The count passed on is the converted length, not the byte count.
    return GetTextExtentPoint32W(hdc, reinterpret_cast<const WCHAR*>(wide.data()),
                                 static_cast<int>(wide.size()), size);
}

BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, LPSIZE size) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if ((!text && count) || !size || count < 0)
        return Invalid();
    if (!EnsureFontSupport())
        return Invalid();
    Extent e = MeasureLogical(*dc, Wide(text, static_cast<std::size_t>(count)));
    *size = {RoundSat(e.width), RoundSat(e.height)};
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (!metrics || !EnsureFontSupport())
        return Invalid();
    TextFrame frame = FrameFor(*dc);
    const LOGFONTW& lf = dc->state.font->lf;
    const MatchedFont& font = CachedFont(lf, frame.yscale, dc->antialias);
    QFontMetricsF fm(font.font);
    // Qt's metrics belong to a whole pixel size, so k rescales them to the exact em and then to
    // logical units: an em of 20.5, a pixel size of 20 and a yscale of 2 give 0.5125. Qt reports
    // -1 for a font without a pixel size, hence the lower limit of 1.
    double k = font.emPixels / std::max(1, font.font.pixelSize()) / frame.yscale;
    TEXTMETRICA tm{};
    tm.tmAscent = RoundSat(font.ascent / frame.yscale);
    tm.tmDescent = RoundSat(font.descent / frame.yscale);
    // Summing the rounded parts keeps height equal to ascent plus descent; 12.4 and 3.4 give 12 +
    // 3 = 15, not 16.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - RoundSat(font.emPixels / frame.yscale));
    tm.tmAveCharWidth = RoundSat(fm.averageCharWidth() * k * font.stretch);
    tm.tmMaxCharWidth = RoundSat(fm.maxWidth() * k * font.stretch);
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = dc->DeviceCaps(LOGPIXELSX);
    tm.tmDigitizedAspectY = dc->DeviceCaps(LOGPIXELSY);
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    // The pitch bit is set for variable pitch; outline fonts also set 0x06.
    tm.tmPitchAndFamily =
        static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | 0x06 |
                          (fm.horizontalAdvance('i') != fm.horizontalAdvance('W') ? 1 : 0));
    tm.tmCharSet = lf.lfCharSet;
    *metrics = tm;
    return TRUE;
}

// A null face asks for the buffer size, terminator included; otherwise the result counts the
// copied characters without it. For "Arial" that is 6 with a null face, 5 with room for 10, and 3
// with room for 4, which stores "Ari".
int GetTextFaceA(HDC hdc, int count, LPSTR face) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    LOGFONTA lf = NarrowLogFont(dc->state.font->lf);
    int n = static_cast<int>(std::strlen(lf.lfFaceName)) + 1;
    if (!face)
        return n;
    if (count <= 0)
        return Invalid();
    int copy = std::min(count - 1, n - 1);
    std::memcpy(face, lf.lfFaceName, static_cast<std::size_t>(copy));
    face[copy] = 0;
    return copy;
}
