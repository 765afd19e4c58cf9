// A page played into a cell: bitmap and text records drawn again as plain
// calls look like the page played whole, records that do not hold together
// are passed over, and playback stops after the records the header counts.
#include "tests/support/temp_root.h"
#include "tests/unit/gdi/canvas.h"
#include "tests/unit/page_list/pages.h"
#include "viewer/spool/page_in_cell.h"

#include <cstring>
#include <gtest/gtest.h>

namespace orvella::test {
namespace {

// An A4 page in pixels of the desktop: in a cell of this size it is drawn 1:1.
constexpr int kWidth = 794, kHeight = 1122;
constexpr double kTolerance = 4.0;

// Where the rich page draws each thing, in its device pixels.
const QRect kDib(50, 50, 300, 300), kBlt(420, 50, 300, 300), kText(90, 440, 600, 110),
    kSmallText(90, 640, 600, 110), kLast(100, 900, 500, 100);
constexpr POINT kSmallTextAt{100, 650};

// The first call, without a buffer, returns the size needed; the second fills the buffer.
std::vector<BYTE> BytesOf(HENHMETAFILE page) {
    std::vector<BYTE> bytes(GetEnhMetaFileBits(page, 0, nullptr));
    GetEnhMetaFileBits(page, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

// Offset of the first record of a type.
std::size_t FindRecord(const std::vector<BYTE>& bytes, DWORD type) {
    // Records lie end to end, each starting with its type and its size in bytes, so adding nSize
    // leads to the next one. The result is npos if the type does not occur.
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        EMR emr;
        std::memcpy(&emr, bytes.data() + at, sizeof emr);
        if (emr.iType == type)
            return at;
        // A size below the 8 bytes of the record's own head cannot lead to a next record; with 0
        // the loop would never end.
        if (emr.nSize < 8)
            break;
        at += emr.nSize;
    }
    return std::string::npos;
}

// The type of value decides how many bytes are overwritten, and they must lie inside the vector.
// The cases below pass a DWORD, so four bytes change.
template <class T> void Patch(std::vector<BYTE>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Puts a record in front of EMR_EOF and counts it in the header.
void InsertRecord(std::vector<BYTE>& bytes, const std::vector<BYTE>& record) {
    // The new record lands behind the closing box, where the font and colours of SelectTextFont
    // are still in effect, so inserted text is drawn like text recorded by the callback. Its size
    // must be a multiple of 4, as metafile records are.
    std::size_t eof = FindRecord(bytes, EMR_EOF);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(eof), record.begin(), record.end());
    ENHMETAHEADER h;
    std::memcpy(&h, bytes.data(), sizeof h);
    // Size and record count must match the longer data: playback goes by the header's count, so
    // without the increase it would stop one record early.
    h.nBytes = static_cast<DWORD>(bytes.size());
    h.nRecords += 1;
    std::memcpy(bytes.data(), &h, sizeof h);
}

// The negative height asks for characters 60 units high rather than a cell of that height. With a
// transparent background the glyphs alone leave ink. The font stays selected, for the callback as
// well as for inserted records.
void SelectTextFont(HDC dc) {
    SelectObject(dc, CreateFontA(-60, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                                 "Liberation Sans"));
    SetTextColor(dc, RGB(0, 0, 200));
    SetBkMode(dc, TRANSPARENT);
}

// Tests record a page, change its bytes in memory and compare InCell, the code under test, with
// Whole, which plays the records unaltered. At 1:1 scale the two should agree closely.
class PageInCellTest : public ::testing::Test {
  protected:
    // Bitmaps by StretchDIBits and StretchBlt, text, then a closing box.
    std::vector<BYTE> RichPage(const std::function<void(HDC)>& text) {
        const std::string path = m_root / "rich.emf";
        RecordPage(path, kA4Portrait, 96, [&](HDC dc) {
            DWORD checker[16];
            // Adding the row number i / 4 shifts every second row by one, which makes a
            // checkerboard: 3 gives 3, odd, and 4 at the start of the next row gives 5, odd as
            // well. Neither colour is white, so a drawn bitmap fills its region with ink.
            for (int i = 0; i < 16; ++i)
                checker[i] = ((i + i / 4) % 2) ? 0x00C02020 : 0x002020C0;
            BITMAPINFO info{};
            info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            StretchDIBits(dc, kDib.x(), kDib.y(), kDib.width(), kDib.height(), 0, 0, 4, 4, checker,
                          &info, DIB_RGB_COLORS, SRCCOPY);
            HDC memory = CreateCompatibleDC(nullptr);
            void* bits = nullptr;
            HBITMAP source = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            std::memcpy(bits, checker, sizeof checker);
            HGDIOBJ old = SelectObject(memory, source);
            // The record takes its own copy of the source pixels, so the bitmap may be deleted
            // before the page is closed.
            StretchBlt(dc, kBlt.x(), kBlt.y(), kBlt.width(), kBlt.height(), memory, 0, 0, 4, 4,
                       SRCCOPY);
            // The bitmap must be out of the device context before it can be deleted.
            SelectObject(memory, old);
            DeleteObject(source);
            DeleteDC(memory);
            SelectTextFont(dc);
            text(dc);
            // right() and bottom() of a QRect are the last pixels inside, while FillRect leaves
            // out the right and bottom edges, so the box is 499 x 99. Checks on kLast ask for 90
            // percent of 500 x 100, which leaves room for that.
            RECT last{kLast.left(), kLast.top(), kLast.right(), kLast.bottom()};
            FillRect(dc, &last, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        });
        return ReadBytes(path);
    }
    std::vector<BYTE> ReadBytes(const std::string& path) {
        HENHMETAFILE page = GetEnhMetaFileA(path.c_str());
        std::vector<BYTE> bytes = BytesOf(page);
        DeleteEnhMetaFile(page);
        return bytes;
    }
    // The page in a cell of its own size, and the page played whole.
    QImage InCell(const std::vector<BYTE>& bytes) {
        // The metafile is built in memory from the bytes, so changed records need no file. The
        // handle belongs to this function and is deleted after playing.
        HENHMETAFILE page = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        Canvas canvas(kWidth, kHeight);
        PlayPageInCell(canvas.dc(), page, {0, 0, kWidth, kHeight});
        DeleteEnhMetaFile(page);
        return canvas.Image();
    }
    QImage Whole(const std::vector<BYTE>& bytes) {
        HENHMETAFILE page = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        QImage image = RenderPage(page, kWidth, kHeight);
        DeleteEnhMetaFile(page);
        return image;
    }
    TempRoot m_root;
};

TEST_F(PageInCellTest, BitmapsAndTextDrawnAgainLookLikeThePage) {
    auto text = [](HDC dc) { ExtTextOutW(dc, 100, 450, 0, nullptr, u"Hello cell", 10, nullptr); };
    const std::vector<BYTE> bytes = RichPage(text);
    // The comparison means something only if the page really holds the three record types that are
    // drawn again.
    ASSERT_NE(FindRecord(bytes, EMR_STRETCHDIBITS), std::string::npos);
    ASSERT_NE(FindRecord(bytes, EMR_STRETCHBLT), std::string::npos);
    ASSERT_NE(FindRecord(bytes, EMR_EXTTEXTOUTW), std::string::npos);
    const QImage cell = InCell(bytes), whole = Whole(bytes);
    for (const QRect& region : {kDib, kBlt, kText, kLast}) {
        // The least amount of ink, 1800 pixels for kDib, keeps two blank pictures from passing as
        // equal.
        EXPECT_GT(InkIn(cell, region), region.width() * region.height() / 50) << region.x();
        EXPECT_LT(RegionDifference(cell, region, whole.copy(region)), kTolerance) << region.x();
    }
}

// The 8-bit record is built by hand and inserted, then compared with a page on which the same word
// was written by TextOutA at the same place.
TEST_F(PageInCellTest, EightBitTextRecordIsDrawnWithItsCharacters) {
    std::vector<BYTE> bytes = RichPage([](HDC) {});
    const std::vector<BYTE> expected =
        RichPage([](HDC dc) { TextOutA(dc, 100, 450, "Narrow", 6); });
    EMREXTTEXTOUTW a{};
    // Six characters are padded to 8 bytes to keep the record's size a multiple of 4.
    a.emr = {EMR_EXTTEXTOUTA, sizeof a + 8};
    // The characters follow directly behind the structure, hence the offset sizeof a. The last 0
    // says that there is no array of character distances.
    a.emrtext = {{100, 450}, 6, sizeof a, 0, {0, 0, 0, 0}, 0};
    std::vector<BYTE> record(sizeof a + 8, 0);
    std::memcpy(record.data(), &a, sizeof a);
    std::memcpy(record.data() + sizeof a, "Narrow", 6);
    InsertRecord(bytes, record);
    const QImage cell = InCell(bytes);
    EXPECT_GT(InkIn(cell, kText), 500);
    EXPECT_LT(RegionDifference(cell, kText, Whole(expected).copy(kText)), kTolerance);
}

// Two options give four layouts: a rectangle of 16 bytes precedes the characters unless
// ETO_NO_RECT is set, and the characters take one byte each with ETO_SMALL_CHARS, two without. The
// accented letter shows that the single bytes are read in the ANSI code page.
TEST_F(PageInCellTest, SmallTextRecordsInEveryForm) {
    const std::vector<BYTE> expected =
        RichPage([](HDC dc) { TextOutA(dc, kSmallTextAt.x, kSmallTextAt.y, "Sm\xE9ll", 5); });
    const QImage reference = Whole(expected);
    for (UINT options : {ETO_NO_RECT | ETO_SMALL_CHARS, ETO_SMALL_CHARS, ETO_NO_RECT, 0u}) {
        std::vector<BYTE> bytes = RichPage([](HDC) {});
        const bool small = options & ETO_SMALL_CHARS;
        const std::size_t rect = (options & ETO_NO_RECT) ? 0 : sizeof(RECTL);
        const std::size_t chars = small ? 5 : 10;
        // Rounds up to a multiple of 4. The structure has 36 bytes: five small characters without
        // a rectangle make 41, rounded to 44; five wide ones with it make 62, rounded to 64.
        std::vector<BYTE> record((sizeof(EMRSMALLTEXTOUT) + rect + chars + 3) / 4 * 4, 0);
        EMRSMALLTEXTOUT r{};
        r.emr = {EMR_SMALLTEXTOUT, static_cast<DWORD>(record.size())};
        r.x = kSmallTextAt.x;
        r.y = kSmallTextAt.y;
        r.cChars = 5;
        r.fuOptions = options;
        std::memcpy(record.data(), &r, sizeof r);
        if (small)
            std::memcpy(record.data() + sizeof r + rect, "Sm\xE9ll", 5);
        else
            std::memcpy(record.data() + sizeof r + rect, u"Sm\u00E9ll", 10);
        InsertRecord(bytes, record);
        const QImage cell = InCell(bytes);
        EXPECT_GT(InkIn(cell, kSmallText), 500) << options;
        EXPECT_LT(RegionDifference(cell, kSmallText, reference.copy(kSmallText)), kTolerance)
            << options;
    }
}

// The numbers are glyph indices of the selected font. Drawn again as characters, 40 to 45 would
// come out as brackets and signs such as ( ) * +, so the picture would differ from the page played
// whole.
TEST_F(PageInCellTest, GlyphIndexTextIsPlayedAsRecorded) {
    auto text = [](HDC dc) {
        const WCHAR glyphs[] = {40, 41, 42, 43, 44, 45};
        ExtTextOutW(dc, 100, 450, ETO_GLYPH_INDEX, nullptr, glyphs, 6, nullptr);
    };
    const std::vector<BYTE> bytes = RichPage(text);
    const QImage cell = InCell(bytes);
    EXPECT_GT(InkIn(cell, kText), 200);
    EXPECT_LT(RegionDifference(cell, kText, Whole(bytes).copy(kText)), kTolerance);
}

// Each case spoils one field of one record. The record's region must stay blank, and the closing
// box, recorded later, must still appear, so playback has gone on past the bad record.
TEST_F(PageInCellTest, RecordsThatDoNotHoldTogetherArePassedOver) {
    auto text = [](HDC dc) { ExtTextOutW(dc, 100, 450, 0, nullptr, u"Hello cell", 10, nullptr); };
    const std::vector<BYTE> good = RichPage(text);
    const std::size_t dib = FindRecord(good, EMR_STRETCHDIBITS);
    // EMRBITBLT serves for the offset below because a stretch record has the same fields up to
    // there and adds its source size at the end.
    const std::size_t blt = FindRecord(good, EMR_STRETCHBLT);
    const std::size_t txt = FindRecord(good, EMR_EXTTEXTOUTW);
    struct Case {
        const char* name;
        std::size_t at;
        DWORD value;
        QRect spoiled;
    };
    // The bitmap needs 4 * 4 * 4 = 64 bytes, so 10 are too few, and 12 is less than the 40 of its
    // header. 5000 characters need 10000 bytes. For the far offset, 0xFFFFFFF0 plus the text's 20
    // bytes wraps to 4 in 32 bits, so a plain sum would seem to lie inside the record.
    const Case cases[] = {
        {"bits shorter than the bitmap", dib + offsetof(EMRSTRETCHDIBITS, cbBitsSrc), 10, kDib},
        {"header beyond the record", dib + offsetof(EMRSTRETCHDIBITS, offBmiSrc), 0x7FFFFFF0, kDib},
        {"header shorter than itself", dib + offsetof(EMRSTRETCHDIBITS, cbBmiSrc), 12, kDib},
        {"bits beyond the record", blt + offsetof(EMRBITBLT, offBitsSrc), 0xFFFFFF00u, kBlt},
        {"characters beyond the record",
         txt + offsetof(EMREXTTEXTOUTW, emrtext) + offsetof(EMRTEXT, nChars), 5000, kText},
        {"characters far away",
         txt + offsetof(EMREXTTEXTOUTW, emrtext) + offsetof(EMRTEXT, offString), 0xFFFFFFF0u,
         kText},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        Patch(bytes, c.at, c.value);
        const QImage cell = InCell(bytes);
        EXPECT_EQ(InkIn(cell, c.spoiled), 0) << c.name;
        EXPECT_GT(InkIn(cell, kLast), kLast.width() * kLast.height() * 9 / 10) << c.name;
    }
}

TEST_F(PageInCellTest, PlaybackEndsAfterTheRecordsTheHeaderCounts) {
    std::vector<BYTE> bytes = RichPage([](HDC) {});
    ENHMETAHEADER h;
    std::memcpy(&h, bytes.data(), sizeof h);
    // Up to the bitmap records: the text state and the closing box are left out.
    DWORD upToBlt = 0;
    const std::size_t blt = FindRecord(bytes, EMR_STRETCHBLT);
    // Counts the records from the header up to and including the StretchBlt one: the pass that
    // starts at blt still adds one before the loop ends.
    for (std::size_t at = 0; at <= blt; ++upToBlt) {
        EMR emr;
        std::memcpy(&emr, bytes.data() + at, sizeof emr);
        at += emr.nSize;
    }
    // The later records stay in the data; the lower count alone must end playback before the
    // closing box.
    h.nRecords = upToBlt;
    std::memcpy(bytes.data(), &h, sizeof h);
    const QImage cell = InCell(bytes);
    EXPECT_GT(InkIn(cell, kBlt), kBlt.width() * kBlt.height() / 2);
    EXPECT_EQ(InkIn(cell, kLast), 0);
}

TEST_F(PageInCellTest, PageIsScaledToTheCellAndCentred) {
    auto text = [](HDC) {};
    const std::vector<BYTE> bytes = RichPage(text);
    HENHMETAFILE page = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    // A wide cell: the page keeps its shape at the cell's height, centred.
    Canvas canvas(1000, 400);
    PlayPageInCell(canvas.dc(), page, {0, 0, 1000, 400});
    const QImage cell = canvas.Image();
    const QImage alone = RenderPage(page, 400 * kWidth / kHeight, 400);
    DeleteEnhMetaFile(page);
    // At height 400 the page is 400 * 794 / 1122 = 283 wide, so it starts at (1000 - 283) / 2 =
    // 358.
    const int left = (1000 - alone.width()) / 2;
    EXPECT_LT(RegionDifference(cell, QRect(left, 0, alone.width(), 400), alone), kTolerance);
    // The margins beside the page must be blank; they are measured one pixel away from it, as
    // scaling may soften its edge.
    EXPECT_EQ(InkIn(cell, QRect(0, 0, left - 1, 400)), 0);
    EXPECT_EQ(InkIn(cell, QRect(left + alone.width() + 1, 0, left - 2, 400)), 0);
}

} // namespace
} // namespace orvella::test
