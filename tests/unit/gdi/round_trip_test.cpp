// A seeded random stream of drawing calls drawn straight onto a raster
// context and recorded into a metafile that is then played must give the
// same picture.
#include "tests/support/temp_root.h"
#include "tests/unit/gdi/canvas.h"

#include <QPdfWriter>

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using orvella::test::Canvas;

// Checks that drawing recorded into an enhanced metafile and played back matches drawing done
// directly. Pages take both ways, through one or two metafiles, and the pixels are compared; a
// fixed mapping mode is checked by counting pixels, and PDF output by looking for embedded images.
// The frame given when recording sets the scale of playback, so it has to fit the playing
// rectangle. CloseEnhMetaFile turns a recording context into a playable handle, which is deleted
// after its last playback.
constexpr int kSize = 216;

// The frame of a page of size pixels on the desktop, exact in hundredths of a
// millimetre for sizes that are multiples of 24 and 27 (508 x 286 mm for
// 1920 x 1080 pixels).
RECT ExactFrame(int size) {
    // For 216, a multiple of both 24 and 27, the integer division cuts nothing off: 216 * 50800 /
    // 1920 = 5715 and 216 * 28600 / 1080 = 5720. A truncated frame would make playback scale the
    // picture slightly.
    return {0, 0, size * 50800 / 1920, size * 28600 / 1080};
}

// Draws the same seeded sequence on any context.
void DrawStream(HDC dc, unsigned seed, HDC source) {
    // The generator is seeded here and no choice looks at the context, so two runs with one seed
    // make the same calls in the same order. A choice that depended on dc, such as on a return
    // value, could let the two streams drift apart.
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto colour = [&] { return RGB(pick(0, 255), pick(0, 255), pick(0, 255)); };
    // Pens and brushes are kept until the end because RestoreDC can select an earlier one again,
    // so replacing one does not free it for deletion.
    std::vector<HGDIOBJ> made;
    auto keep = [&](HGDIOBJ o) {
        made.push_back(o);
        return o;
    };
    // SetWorldTransform below fails unless the context is in advanced mode.
    SetGraphicsMode(dc, GM_ADVANCED);
    for (int step = 0; step < 150; ++step) {
        int x = pick(-10, kSize), y = pick(-10, kSize), w = pick(1, 60), h = pick(1, 60);
        switch (pick(0, 19)) {
        case 0:
            SelectObject(dc, keep(CreatePen(pick(0, 5), pick(0, 4), colour())));
            break;
        case 1:
            SelectObject(dc, keep(pick(0, 1) ? CreateSolidBrush(colour())
                                             : CreateHatchBrush(pick(0, 5), colour())));
            break;
        case 2:
            Rectangle(dc, x, y, x + w, y + h);
            break;
        case 3:
            Ellipse(dc, x, y, x + w, y + h);
            break;
        case 4: {
            POINT p[5];
            for (POINT& q : p)
                q = {pick(0, kSize), pick(0, kSize)};
            Polygon(dc, p, 5);
            break;
        }
        case 5: {
            POINT p[4];
            for (POINT& q : p)
                q = {pick(0, kSize), pick(0, kSize)};
            Polyline(dc, p, 4);
            break;
        }
        case 6:
            MoveToEx(dc, x, y, nullptr);
            LineTo(dc, x + w, y + h);
            break;
        case 7:
            RoundRect(dc, x, y, x + w, y + h, pick(2, 20), pick(2, 20));
            break;
        case 8:
            Pie(dc, x, y, x + w, y + h, pick(0, kSize), pick(0, kSize), pick(0, kSize),
                pick(0, kSize));
            break;
        case 9:
            // Three picks in four give the plain copy mode; the fourth draws from all sixteen
            // modes, many of which combine with what is already there.
            SetROP2(dc, pick(0, 3) ? R2_COPYPEN : pick(R2_BLACK, R2_WHITE));
            break;
        case 10:
            SetBkMode(dc, pick(TRANSPARENT, OPAQUE));
            SetBkColor(dc, colour());
            break;
        case 11:
            // Saves and restores need not pair up: RestoreDC with nothing saved fails and leaves
            // the state as it is, and the recorded stream has to behave the same.
            if (pick(0, 1))
                SaveDC(dc);
            else
                RestoreDC(dc, -1);
            break;
        case 12:
            IntersectClipRect(dc, x, y, x + 100, y + 100);
            break;
        case 13:
            // Without this the clip could only shrink through case 12, except where RestoreDC
            // brings back an older one.
            SelectClipRgn(dc, nullptr);
            break;
        case 14:
            SetPixel(dc, x, y, colour());
            break;
        case 15: {
            RECT r{x, y, x + w, y + h};
            HBRUSH b = CreateSolidBrush(colour());
            FillRect(dc, &r, b);
            DeleteObject(b);
            break;
        }
        case 16:
            // The block may run past the caller's 40 x 40 source: from 20 with a width of 60 it
            // ends at 80.
            BitBlt(dc, x, y, w, h, source, pick(0, 20), pick(0, 20),
                   pick(0, 1) ? SRCCOPY : SRCINVERT);
            break;
        case 17:
            SetViewportOrgEx(dc, pick(-5, 5), pick(-5, 5), nullptr);
            break;
        case 18: {
            // Only whole-pixel shifts, so the transform itself puts no edge between pixels. It
            // replaces the previous one and does not add to it.
            XFORM xf{1, 0, 0, 1, float(pick(-3, 3)), float(pick(-3, 3))};
            SetWorldTransform(dc, &xf);
            break;
        }
        default:
            Chord(dc, x, y, x + w, y + h, pick(0, kSize), pick(0, kSize), pick(0, kSize),
                  pick(0, kSize));
            break;
        }
    }
    // Stock objects take the place of the last pen and brush, since a selected one cannot be
    // deleted.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ o : made)
        DeleteObject(o);
}

TEST(RoundTrip, RecordedStreamPlaysBackAsDrawnDirectly) {
    Canvas source(40, 40);
    for (int i = 0; i < 40; ++i)
        SetPixel(source.dc(), i, i, RGB(i * 6, 0, 255 - i * 6));
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        Canvas direct(kSize, kSize);
        DrawStream(direct.dc(), seed, source.dc());

        RECT frame = ExactFrame(kSize);
        HDC meta = CreateEnhMetaFileA(nullptr, nullptr, &frame, "test stream");
        ASSERT_NE(meta, nullptr);
        DrawStream(meta, seed, source.dc());
        HENHMETAFILE emf = CloseEnhMetaFile(meta);
        ASSERT_NE(emf, nullptr);
        Canvas played(kSize, kSize);
        RECT r{0, 0, kSize, kSize};
        ASSERT_TRUE(PlayEnhMetaFile(played.dc(), emf, &r));
        DeleteEnhMetaFile(emf);

        // Both are aliased, so the pixels should agree exactly.
        QImage a = direct.Image(), b = played.Image();
        int differing = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(differing, 0) << "seed " << seed;
    }
}

TEST(RoundTrip, PlayingIntoAMetafileKeepsThePlacement) {
    // A page recorded, then played at half size and offset into a second
    // metafile, then played onto pixels: the same as playing it directly so.
    RECT frame = ExactFrame(216);
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    // The extents count only once this mode is set. Ten logical units then make one pixel: the
    // rectangle covers 10 to 60 by 10 to 90, and the clip cuts the ellipse off at 50.
    SetMapMode(meta, MM_ANISOTROPIC);
    SetWindowExtEx(meta, 1000, 1000, nullptr);
    SetViewportExtEx(meta, 100, 100, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(meta, red);
    Rectangle(meta, 100, 100, 600, 900);
    IntersectClipRect(meta, 0, 0, 500, 500);
    Ellipse(meta, 300, 300, 900, 900);
    HENHMETAFILE page = CloseEnhMetaFile(meta);
    DeleteObject(red);

    RECT target{40, 20, 140, 120};
    Canvas direct(216, 216);
    PlayEnhMetaFile(direct.dc(), page, &target);

    RECT sheetFrame = ExactFrame(216);
    HDC sheet = CreateEnhMetaFileA(nullptr, nullptr, &sheetFrame, nullptr);
    PlayEnhMetaFile(sheet, page, &target);
    HENHMETAFILE composed = CloseEnhMetaFile(sheet);
    Canvas viaSheet(216, 216);
    RECT all{0, 0, 216, 216};
    PlayEnhMetaFile(viaSheet.dc(), composed, &all);

    int differing = 0;
    QImage a = direct.Image(), b = viaSheet.Image();
    for (int y = 0; y < 216; ++y)
        for (int x = 0; x < 216; ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // Two blank pictures would agree as well. The rectangle's 50 x 80 pixels shrink by 100 / 216
    // each way to about 850, less the outline, which is still above 500.
    EXPECT_GT(direct.Count(RGB(255, 0, 0)), 500);
    EXPECT_EQ(direct.At(5, 5), RGB(255, 255, 255));
    DeleteEnhMetaFile(page);
    DeleteEnhMetaFile(composed);
}

} // namespace

namespace {

TEST(RoundTrip, FixedMappingModesMeasureTheRecordingDevice) {
    // An inch square in MM_HIMETRIC recorded against a 600 dpi printer, in a
    // frame of two inches, played into 192 pixels: 96 pixels a side.
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
    dm.dmPrintQuality = 600;
    dm.dmYResolution = 600;
    HDC printer = CreateDCA("WINSPOOL", "Orvella", nullptr, &dm);
    RECT frame{0, 0, 5080, 5080};
    HDC meta = CreateEnhMetaFileA(printer, nullptr, &frame, nullptr);
    SetMapMode(meta, MM_HIMETRIC);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(meta, red);
    SelectObject(meta, GetStockObject(NULL_PEN));
    // An inch is 2540 units and y points up in this mode, hence the negative bottom. The extra
    // unit makes up for the right and bottom edges, which Rectangle leaves out.
    Rectangle(meta, 0, 0, 2541, -2541);
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    DeleteObject(red);
    DeleteDC(printer);
    Canvas c(192, 192);
    RECT r{0, 0, 192, 192};
    ASSERT_TRUE(PlayEnhMetaFile(c.dc(), emf, &r));
    // 5080 hundredths of a millimetre on 192 pixels make 96 per inch. The tolerance of 192 amounts
    // to one row and one column of the square.
    EXPECT_NEAR(c.Count(RGB(255, 0, 0)), 96 * 96, 2 * 96);
    EXPECT_EQ(c.At(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(c.At(100, 100), RGB(255, 255, 255));
    DeleteEnhMetaFile(emf);
}

} // namespace

namespace {

// A page with a black square, and what over draws on it.
HENHMETAFILE SquarePage(const std::function<void(HDC)>& over) {
    RECT frame = ExactFrame(216);
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    SelectObject(meta, GetStockObject(BLACK_BRUSH));
    Rectangle(meta, 20, 20, 120, 120);
    // Runs after the square, with the black brush still selected, so what it draws can combine
    // with the square.
    over(meta);
    return CloseEnhMetaFile(meta);
}

// Blits from an 8 x 8 bitmap of one colour, with or without a mask.
void BlitFromBitmap(HDC dc, DWORD rop, bool masked) {
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(source, picture);
    PatBlt(source, 0, 0, 8, 8, WHITENESS);
    // The mask's bits are left unset. The masked case below passes MAKEROP4(SRCCOPY, SRCCOPY),
    // which copies for 0 and 1 alike, so they cannot change the picture.
    HBITMAP mask = masked ? CreateBitmap(8, 8, 1, 1, nullptr) : nullptr;
    if (mask)
        MaskBlt(dc, 40, 40, 8, 8, source, 0, 0, mask, 0, 0, rop);
    else
        BitBlt(dc, 40, 40, 8, 8, source, 0, 0, rop);
    SelectObject(source, old);
    DeleteObject(picture);
    DeleteObject(mask);
    DeleteDC(source);
}

TEST(RoundTrip, PagesThatCombineWithTheDestinationReachVectorDevicesAsPixels) {
    orvella::test::TempRoot root;
    const struct {
        const char* name;
        std::function<void(HDC)> over;
        bool pixels;
    } cases[] = {
        {"plain", [](HDC) {}, false},
        {"inverted", [](HDC dc) { PatBlt(dc, 20, 20, 50, 100, DSTINVERT); }, true},
        // Source and pattern together, and masks, are worked out on pixels too.
        {"source and pattern", [](HDC dc) { BlitFromBitmap(dc, MERGECOPY, false); }, true},
        {"masked", [](HDC dc) { BlitFromBitmap(dc, MAKEROP4(SRCCOPY, SRCCOPY), true); }, true},
        {"flood fill",
         [](HDC dc) {
             // The fill starts inside the black square and spreads while the colour is black, so
             // its shape depends on pixels already drawn.
             SelectObject(dc, GetStockObject(GRAY_BRUSH));
             ExtFloodFill(dc, 50, 50, RGB(0, 0, 0), FLOODFILLSURFACE);
         },
         true},
        {"inverted region",
         [](HDC dc) {
             HRGN region = CreateRectRgn(10, 10, 60, 60);
             InvertRgn(dc, region);
             DeleteObject(region);
         },
         true},
    };
    for (const auto& c : cases) {
        QString path = QString::fromStdString(root / (std::string(c.name) + ".pdf"));
        {
            // The writer lives only in this block, so it is gone before the file is read. The
            // context draws on the writer and must not outlive it, hence DeleteDC at the end.
            QPdfWriter pdf(path);
            pdf.setResolution(72);
            HDC dc = orvella::gdi::CreateDCForPaintDevice(&pdf, pdf.width(), pdf.height(), 72, 72);
            HENHMETAFILE page = SquarePage(c.over);
            RECT r{0, 0, 216, 216};
            EXPECT_TRUE(PlayEnhMetaFile(dc, page, &r)) << c.name;
            DeleteEnhMetaFile(page);
            DeleteDC(dc);
        }
        std::string pdfBytes = orvella::test::ReadFile(path.toStdString());
        ASSERT_FALSE(pdfBytes.empty()) << c.name;
        // An image in a PDF names its subtype in plain text even when its data is compressed. The
        // plain page must have none, so turning everything into pixels would fail too.
        EXPECT_EQ(pdfBytes.find("/Subtype /Image") != std::string::npos, c.pixels) << c.name;
    }
}

// A page played straight onto pixels, and played into a sheet metafile first,
// must look the same: what playback creates is recorded again as it plays.
TEST(RoundTrip, ObjectsMadeByPlaybackAreRecordedAsTheyPlay) {
    const struct {
        const char* name;
        std::function<void(HDC)> draw;
    } cases[] = {
        {"1-bit pattern brush in text and background colours",
         [](HDC dc) {
             const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0x0F, 0xFF, 0x00};
             HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows);
             HBRUSH brush = CreatePatternBrush(mono);
             // A 1-bit brush has no colours of its own: 0 bits take the text colour and 1 bits the
             // background colour, so playback must have both set before it draws.
             SetTextColor(dc, RGB(255, 0, 0));
             SetBkColor(dc, RGB(0, 0, 255));
             SelectObject(dc, brush);
             Rectangle(dc, 10, 10, 100, 100);
             SelectObject(dc, GetStockObject(WHITE_BRUSH));
             DeleteObject(brush);
             DeleteObject(mono);
         }},
        {"clip path and region fills",
         [](HDC dc) {
             HRGN region = CreateEllipticRgn(10, 10, 100, 80);
             HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
             FillRgn(dc, region, green);
             BeginPath(dc);
             Ellipse(dc, 20, 20, 150, 120);
             EndPath(dc);
             // Uses up the path, which EndPath must have closed first; the 200 x 200 rectangle
             // then shows only inside the ellipse.
             SelectClipPath(dc, RGN_COPY);
             SelectObject(dc, GetStockObject(GRAY_BRUSH));
             Rectangle(dc, 0, 0, 200, 200);
             SelectObject(dc, GetStockObject(WHITE_BRUSH));
             DeleteObject(region);
             DeleteObject(green);
         }},
    };
    RECT frame = ExactFrame(216);
    // 108 pixels a side, exactly half the page.
    RECT target{40, 20, 148, 128};
    for (const auto& c : cases) {
        HDC meta = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
        c.draw(meta);
        HENHMETAFILE page = CloseEnhMetaFile(meta);
        Canvas direct(216, 216);
        ASSERT_TRUE(PlayEnhMetaFile(direct.dc(), page, &target)) << c.name;
        HDC sheet = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
        ASSERT_TRUE(PlayEnhMetaFile(sheet, page, &target)) << c.name;
        HENHMETAFILE composed = CloseEnhMetaFile(sheet);
        Canvas viaSheet(216, 216);
        RECT all{0, 0, 216, 216};
        ASSERT_TRUE(PlayEnhMetaFile(viaSheet.dc(), composed, &all)) << c.name;
        EXPECT_TRUE(direct.Image() == viaSheet.Image()) << c.name;
        // Keeps two blank pictures from passing: the patterned square, 90 pixels a side, comes to
        // about 45 x 45 = 2025 at half size.
        EXPECT_GT(216 * 216 - direct.Count(RGB(255, 255, 255)), 1000) << c.name;
        DeleteEnhMetaFile(page);
        DeleteEnhMetaFile(composed);
    }
}

} // namespace
