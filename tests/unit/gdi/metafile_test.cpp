// Metafile handles, the record decoder on malformed input, enumeration.
#include "tests/support/temp_root.h"
#include "tests/unit/gdi/canvas.h"

#include "platform/gdi/emf_decoder.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvella::test::Canvas;

// Assembles metafile bytes record by record, for input that must be malformed.
class EmfBytes {
  public:
    // Starts with a header that is valid except for nBytes, which Open fills in when the length is
    // known. nRecords stays zero.
    EmfBytes() {
        ENHMETAHEADER h{};
        h.iType = EMR_HEADER;
        h.nSize = sizeof h;
        h.rclBounds = {0, 0, 9, 9};
        // In hundredths of a millimetre: ten pixels of a device with 1920 pixels on 508 mm are
        // 2.65 mm.
        h.rclFrame = {0, 0, 265, 265};
        h.dSignature = ENHMETA_SIGNATURE;
        h.nVersion = ENHMETA_VERSION;
        // Slot 0 of the handle table stands for the metafile itself, so 1 leaves no room for
        // created objects; a test that creates one has to raise the count.
        h.nHandles = 1;
        h.szlDevice = {1920, 1080};
        h.szlMillimeters = {508, 286};
        Raw(&h, sizeof h);
    }
    // Appends a record whose size field is right for its body: 8 bytes for type and size and 4 for
    // each value. The values themselves are not checked, so a count among them may claim more than
    // follows.
    template <class... Dwords> EmfBytes& Record(DWORD type, Dwords... body) {
        DWORD values[] = {type, static_cast<DWORD>(8 + 4 * sizeof...(body)),
                          static_cast<DWORD>(body)...};
        Raw(values, sizeof values);
        return *this;
    }
    // No palette entries, their offset, and the record's size repeated as its last value: 8 + 3 *
    // 4 = 20.
    EmfBytes& Eof() { return Record(EMR_EOF, 0, 16, 20); }
    // Appends bytes as they are, with no padding or size check, so a record added this way can
    // state a wrong size.
    EmfBytes& Raw(const void* data, std::size_t n) {
        const BYTE* b = static_cast<const BYTE*>(data);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    // Writes the final length into the header and opens the bytes. The caller deletes the handle;
    // null means the bytes were refused.
    HENHMETAFILE Open() {
        DWORD total = static_cast<DWORD>(bytes.size());
        std::memcpy(bytes.data() + offsetof(ENHMETAHEADER, nBytes), &total, sizeof total);
        return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    }
    // Open to the tests, which patch or cut the bytes directly.
    std::vector<BYTE> bytes;
};

TEST(Metafile, RecordedFileOpensWithItsHeaderAndCopies) {
    orvella::test::TempRoot root;
    std::string path = root / "page.emf";
    RECT frame{0, 0, 2000, 1000};
    HDC dc = orvella::gdi::CreateEnhMetaFileWithTitle(nullptr, path.c_str(), &frame, "Orvella",
                                                      "Page 1");
    Rectangle(dc, 10, 10, 50, 40);
    HENHMETAFILE recorded = CloseEnhMetaFile(dc);
    ASSERT_NE(recorded, nullptr);
    HENHMETAFILE opened = GetEnhMetaFileA(path.c_str());
    ASSERT_NE(opened, nullptr);
    ENHMETAHEADER h{};
    EXPECT_EQ(GetEnhMetaFileHeader(opened, sizeof h, &h), sizeof h);
    EXPECT_EQ(h.rclFrame.right, 2000);
    EXPECT_EQ(h.rclBounds.left, 10);
    // The rectangle leaves out its right edge at 50, and header bounds include their last pixel,
    // hence 49.
    EXPECT_EQ(h.rclBounds.right, 49);
    EXPECT_EQ(h.nRecords, 3u); // header, rectangle, end
    // "Orvella" and "Page 1" with a zero after each take 8 + 7 characters, and a closing zero
    // makes 16.
    EXPECT_EQ(h.nDescription, 16u);
    EXPECT_EQ(h.nBytes, orvella::test::ReadFile(path).size());
    // With no buffer the call reports the size needed.
    UINT size = GetEnhMetaFileBits(opened, 0, nullptr);
    EXPECT_EQ(size, h.nBytes);
    std::vector<BYTE> bits(size);
    // A buffer one byte short gets an error, not a shortened file.
    EXPECT_EQ(GetEnhMetaFileBits(opened, size - 1, bits.data()), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetEnhMetaFileBits(opened, size, bits.data()), size);
    std::string copyPath = root / "copy.emf";
    HENHMETAFILE copy = CopyEnhMetaFileA(opened, copyPath.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(orvella::test::ReadFile(copyPath), orvella::test::ReadFile(path));
    // The three handles are separate, and each needs its own delete.
    for (HENHMETAFILE m : {recorded, opened, copy})
        EXPECT_TRUE(DeleteEnhMetaFile(m));
    // A handle that was already deleted is recognised: deleting it again fails, and so does
    // reading its header.
    EXPECT_FALSE(DeleteEnhMetaFile(copy));
    EXPECT_EQ(GetEnhMetaFileHeader(copy, sizeof h, &h), 0u);
}

TEST(Metafile, BoundsTakeWhatEachCallCovers) {
    const struct {
        const char* name;
        std::function<void(HDC)> draw;
        // The expected bounds include their last pixel, so a box from 10 to 50 ends at 49.
        RECTL bounds;
    } cases[] = {
        {"opaque box without text",
         [](HDC dc) {
             RECT r{10, 20, 50, 60};
             ExtTextOutW(dc, 10, 20, ETO_OPAQUE, &r, nullptr, 0, nullptr);
         },
         {10, 20, 49, 59}},
        {"masked copy",
         [](HDC dc) {
             HDC source = CreateCompatibleDC(nullptr);
             // Neither bitmap is given any bits, so their contents are undefined; the expected
             // bounds follow from the destination box alone.
             HBITMAP picture = CreateBitmap(8, 8, 1, 32, nullptr);
             HBITMAP mask = CreateBitmap(8, 8, 1, 1, nullptr);
             HGDIOBJ old = SelectObject(source, picture);
             MaskBlt(dc, 30, 40, 8, 8, source, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, ROP_NOP));
             // Takes the picture out of the context, so that it can be deleted below.
             SelectObject(source, old);
             DeleteDC(source);
             DeleteObject(picture);
             DeleteObject(mask);
         },
         {30, 40, 37, 47}},
        {"one pixel", [](HDC dc) { SetPixelV(dc, 7, 9, RGB(1, 2, 3)); }, {7, 9, 7, 9}},
        {"DIB rows",
         [](HDC dc) {
             BITMAPINFO info{};
             info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
             // A row of 4 pixels at 3 bytes each is 12 bytes, already a multiple of four, so two
             // rows need 24 bytes and no padding.
             const BYTE bits[24] = {};
             SetDIBitsToDevice(dc, 20, 30, 4, 2, 0, 0, 0, 2, bits, &info, DIB_RGB_COLORS);
         },
         {20, 30, 23, 31}},
    };
    for (const auto& c : cases) {
        // No reference device, file, frame or description: the metafile is recorded in memory with
        // defaults.
        HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        c.draw(dc);
        HENHMETAFILE emf = CloseEnhMetaFile(dc);
        ENHMETAHEADER h{};
        ASSERT_EQ(GetEnhMetaFileHeader(emf, sizeof h, &h), sizeof h) << c.name;
        EXPECT_EQ(h.rclBounds.left, c.bounds.left) << c.name;
        EXPECT_EQ(h.rclBounds.top, c.bounds.top) << c.name;
        EXPECT_EQ(h.rclBounds.right, c.bounds.right) << c.name;
        EXPECT_EQ(h.rclBounds.bottom, c.bounds.bottom) << c.name;
        DeleteEnhMetaFile(emf);
    }
}

// The description's characters as the header records them.
std::u16string RecordedDescription(HDC dc) {
    // Closing uses up the context passed in, so callers can create it in the argument and have
    // nothing to release.
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    // The first call asks for the size, the second fills a buffer of that size.
    std::vector<BYTE> bits(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(emf);
    ENHMETAHEADER h{};
    std::memcpy(&h, bits.data(), sizeof h);
    // Without a description the offset has to be zero too. If it is not, the marker text returned
    // matches none of the expected strings and makes the comparison fail.
    if (h.nDescription == 0)
        return h.offDescription == 0 ? u"" : u"offset without text";
    // nDescription counts UTF-16 characters, not bytes, so the copy takes twice as many bytes.
    std::u16string text(h.nDescription, u'?');
    std::memcpy(text.data(), bits.data() + h.offDescription, h.nDescription * 2);
    return text;
}

TEST(Metafile, DescriptionIsReadOnlyAsFarAsTheCallerGaveIt) {
    // A buffer ending right after one zero: nothing past it may be read.
    const char page[] = "Page";
    // The allocation is exactly five bytes, so an address sanitizer reports a read past the zero,
    // which it could miss in a larger buffer.
    auto exact = std::make_unique<char[]>(sizeof page);
    std::memcpy(exact.get(), page, sizeof page);
    // Four letters, the string's own zero and the closing one make six characters.
    EXPECT_EQ(RecordedDescription(CreateEnhMetaFileA(nullptr, nullptr, nullptr, exact.get())),
              std::u16string(u"Page\0\0", 6));
    // A literal with two parts is still one string to a bare pointer.
    EXPECT_EQ(RecordedDescription(CreateEnhMetaFileA(nullptr, nullptr, nullptr, "App\0Title\0")),
              std::u16string(u"App\0\0", 5));
    EXPECT_EQ(RecordedDescription(CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr)), u"");
    // With an empty title, "App" and its zero are followed by the title's zero and the closing
    // one, 3 + 1 + 1 + 1 = 6. That is one more than from the bare pointer above, which gives no
    // title at all.
    EXPECT_EQ(RecordedDescription(
                  orvella::gdi::CreateEnhMetaFileWithTitle(nullptr, nullptr, nullptr, "App", "")),
              std::u16string(u"App\0\0\0", 6));
    // An empty title is accepted, but a null one beside a name fails with an invalid parameter.
    EXPECT_EQ(orvella::gdi::CreateEnhMetaFileWithTitle(nullptr, nullptr, nullptr, "App", nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Metafile, WithoutAFrameTheBoundsGiveIt) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Rectangle(dc, 0, 0, 96, 48);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ENHMETAHEADER h{};
    GetEnhMetaFileHeader(emf, sizeof h, &h);
    // A pixel at 96 dpi is about 26.5 units, so the tolerance of 30 lets the frame come out one
    // pixel short: 95 pixels are about 2513.
    EXPECT_NEAR(h.rclFrame.right, 2540, 30); // an inch at 96 dpi
    EXPECT_NEAR(h.rclFrame.bottom, 1270, 30);
    DeleteEnhMetaFile(emf);
}

TEST(Metafile, AFileThatCannotBeMadeFailsTheCreation) {
    orvella::test::TempRoot root;
    // The folder "missing" does not exist, so the file cannot be created in it.
    std::string path = root / "missing/page.emf";
    EXPECT_EQ(CreateEnhMetaFileA(nullptr, path.c_str(), nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A path that can be written holds the file from the start.
    std::string good = root / "page.emf";
    HDC dc = CreateEnhMetaFileA(nullptr, good.c_str(), nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    // The records reach the file on closing; until then it is empty.
    EXPECT_TRUE(orvella::test::ReadFile(good).empty());
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ASSERT_NE(emf, nullptr);
    // The closed file is as long as the metafile read back through its handle.
    EXPECT_EQ(orvella::test::ReadFile(good).size(), GetEnhMetaFileBits(emf, 0, nullptr));
    DeleteEnhMetaFile(emf);
}

TEST(Metafile, WhatIsNotAMetafileIsRefused) {
    orvella::test::TempRoot root;
    EXPECT_EQ(GetEnhMetaFileA((root / "missing.emf").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A header and an end record, the least that these tests open as a metafile.
    EmfBytes good;
    good.Eof();
    std::vector<std::vector<BYTE>> bad;
    bad.push_back({});
    bad.push_back({0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0}); // a placeable WMF start
    std::vector<BYTE> wrongSignature = good.bytes;
    // Byte 40 is the first byte of dSignature, after type, size, bounds and frame: 4 + 4 + 16 +
    // 16.
    wrongSignature[40] ^= 0xFF;
    bad.push_back(wrongSignature);
    std::vector<BYTE> headerTooLong = good.bytes;
    // The low two bytes of nSize become 0x0FF0, a header of 4080 bytes, far longer than the data.
    headerTooLong[4] = 0xF0;
    headerTooLong[5] = 0x0F;
    bad.push_back(headerTooLong);
    // 80 bytes end inside the header.
    bad.push_back(std::vector<BYTE>(good.bytes.begin(), good.bytes.begin() + 80));
    for (const auto& bytes : bad) {
        EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data()), nullptr)
            << bytes.size();
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    // The same header and end record open once Open has filled in the length.
    HENHMETAFILE ok = good.Open();
    EXPECT_NE(ok, nullptr);
    DeleteEnhMetaFile(ok);
}

TEST(Decoder, MalformedRecordSizesEndTheWalk) {
    using orvella::emf::WalkEnd;
    // 4 is less than the 8 bytes of type and size, and 10 is not a multiple of four, so both are
    // malformed. 4096 is a possible size that runs past the end of the data, which counts as
    // truncated.
    const struct {
        DWORD size;
        WalkEnd end;
    } cases[] = {{4, WalkEnd::Malformed}, {10, WalkEnd::Malformed}, {4096, WalkEnd::Truncated}};
    for (const auto& c : cases) {
        EmfBytes e;
        // Twelve bytes are written whatever size the record claims, so the walk has to judge by
        // the claim.
        DWORD record[3] = {EMR_SETBKMODE, c.size, OPAQUE};
        e.Raw(record, sizeof record).Eof();
        int seen = 0;
        WalkEnd end =
            orvella::emf::WalkRecords(orvella::emf::Bytes(e.bytes.data(), e.bytes.size()),
                                      [&](const orvella::emf::Record&) { return ++seen, true; });
        EXPECT_EQ(end, c.end) << c.size;
        EXPECT_EQ(seen, 1) << c.size; // only the header
    }
    EmfBytes noEnd;
    // The record itself is sound, but the data stops without an end record, and that counts as
    // truncated as well.
    noEnd.Record(EMR_SAVEDC);
    EXPECT_EQ(orvella::emf::WalkRecords(orvella::emf::Bytes(noEnd.bytes.data(), noEnd.bytes.size()),
                                        [](const orvella::emf::Record&) { return true; }),
              WalkEnd::Truncated);
}

TEST(Playback, ABadRecordEndsThePageAndKeepsWhatWasDrawn) {
    // Object 1 is the brush just created, while the high bit in a select record marks a stock
    // object. The polyline claims 1000000 points and holds a single value after the count, enough
    // for one 16-bit point.
    EmfBytes e;
    // A red brush, a rectangle, then a polyline announcing more points than
    // it holds, then a rectangle that must not be drawn.
    e.Record(EMR_CREATEBRUSHINDIRECT, 1, BS_SOLID, RGB(255, 0, 0), 0)
        .Record(EMR_SELECTOBJECT, 1)
        .Record(EMR_SELECTOBJECT, 0x80000000u | NULL_PEN)
        .Record(EMR_RECTANGLE, 0, 0, 5, 5)
        .Record(EMR_POLYLINE16, 0, 0, 0, 0, 1000000, 0)
        .Record(EMR_RECTANGLE, 5, 5, 10, 10)
        .Eof();
    // The header's handle count covers the brush.
    e.bytes[offsetof(ENHMETAHEADER, nHandles)] = 2;
    HENHMETAFILE emf = e.Open();
    ASSERT_NE(emf, nullptr);
    Canvas c(10, 10);
    // The frame is ten device pixels, so on this canvas record coordinates and pixels agree.
    RECT r{0, 0, 10, 10};
    // The bad record makes the call fail, yet the pixels drawn before it stay.
    EXPECT_FALSE(PlayEnhMetaFile(c.dc(), emf, &r));
    EXPECT_EQ(c.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(c.At(7, 7), RGB(255, 255, 255));
    // The context is as it was before.
    EXPECT_EQ(GetObjectType(GetCurrentObject(c.dc(), OBJ_BRUSH)), OBJ_BRUSH);
    // The records selected a null pen; finding the default pen again shows that the selection was
    // undone although playing stopped early.
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
    DeleteEnhMetaFile(emf);
}

TEST(Playback, EnumerationHandsOverEveryRecordAndCanStop) {
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(meta, brush);
    Rectangle(meta, 0, 0, 20, 20);
    Ellipse(meta, 0, 0, 20, 20);
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    // Deleted after the metafile is closed, so no delete record is expected in the list below.
    DeleteObject(brush);
    // Passed to the callback through its data argument. Record types start at 1, so a stopAt of 0
    // lets the enumeration run to the end.
    struct Seen {
        std::vector<DWORD> types;
        DWORD stopAt = 0;
    } seen;
    auto proc = [](HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles,
                   LPARAM data) -> int {
        auto* s = reinterpret_cast<Seen*>(data);
        // Noted before the stop check, so the record that stops the enumeration is in the list
        // too.
        s->types.push_back(record->iType);
        if (record->iType == s->stopAt)
            return 0;
        // Without a context the records are only listed. With one they are played, and "|| true"
        // makes the result 1 even if a record fails, because 0 would end the enumeration.
        return hdc ? PlayEnhMetaFileRecord(hdc, table, record, static_cast<UINT>(handles)) || true
                   : 1;
    };
    EXPECT_TRUE(EnumEnhMetaFile(nullptr, emf, proc, &seen, nullptr));
    const std::vector<DWORD> all = {
        EMR_HEADER, EMR_CREATEBRUSHINDIRECT, EMR_SELECTOBJECT, EMR_RECTANGLE, EMR_ELLIPSE, EMR_EOF};
    EXPECT_EQ(seen.types, all);
    Canvas c(20, 20);
    RECT r{0, 0, 20, 20};
    seen = Seen{{}, EMR_ELLIPSE};
    EXPECT_FALSE(EnumEnhMetaFile(c.dc(), emf, proc, &seen, &r));
    // Header, brush, select, rectangle and ellipse; the end record is not reached.
    EXPECT_EQ(seen.types.size(), 5u);
    // The callback returned before playing the ellipse, so this blue comes from the rectangle.
    EXPECT_EQ(c.At(10, 10), RGB(0, 0, 255)); // the rectangle was played
    DeleteEnhMetaFile(emf);
}

// Records whose sizes or counts promise more than they hold end the page;
// pictures whose offsets lie outside the record are only not drawn.
TEST(Playback, RecordsThatPromiseMoreThanTheyHold) {
    // Builds a record of the given size in bytes, zero except for type, size and the listed
    // values. Offsets are in bytes, must be multiples of four and must lie inside the size, as
    // nothing checks them.
    auto record = [](DWORD type, DWORD size, std::initializer_list<std::pair<DWORD, DWORD>> at) {
        std::vector<DWORD> words(size / 4, 0);
        words[0] = type;
        words[1] = size;
        for (auto [offset, value] : at)
            words[offset / 4] = value;
        return words;
    };
    // The sizes sit at the limits of the structures. The fixed part of EMR_PLGBLT is 140 bytes, so
    // 100 cuts it short and an offset of 140 points just past the record. A flood fill needs 24
    // bytes. For text, 80 bytes hold the fixed 40 and one entry of 40, so a count of 2 is one too
    // many.
    const struct {
        const char* name;
        std::vector<DWORD> words;
        bool pageGoesOn;
    } cases[] = {
        {"short parallelogram blit", record(EMR_PLGBLT, 100, {}), false},
        {"parallelogram picture past the end",
         record(EMR_PLGBLT, 140,
                {{offsetof(EMRPLGBLT, offBmiSrc), 140}, {offsetof(EMRPLGBLT, cbBmiSrc), 40}}),
         true},
        {"parallelogram mask past the end",
         record(EMR_PLGBLT, 140,
                {{offsetof(EMRPLGBLT, offBmiMask), 200}, {offsetof(EMRPLGBLT, cbBmiMask), 48}}),
         true},
        {"short flood fill", record(EMR_EXTFLOODFILL, 16, {}), false},
        {"more strings than entries",
         record(EMR_POLYTEXTOUTW, 80, {{offsetof(EMRPOLYTEXTOUTW, cStrings), 2}}), false},
        {"negative string count",
         record(EMR_POLYTEXTOUTA, 40, {{offsetof(EMRPOLYTEXTOUTW, cStrings), 0xFFFFFFFFu}}), false},
        {"string past the end",
         record(EMR_POLYTEXTOUTW, 80,
                {{offsetof(EMRPOLYTEXTOUTW, cStrings), 1},
                 {sizeof(EMRPOLYTEXTOUTW) + offsetof(EMRTEXT, nChars), 5},
                 {sizeof(EMRPOLYTEXTOUTW) + offsetof(EMRTEXT, offString), 1000}}),
         false},
    };
    for (const auto& c : cases) {
        EmfBytes e;
        // The black rectangle after the tested record shows whether playback got past it: (2, 2)
        // turns black if it did and stays white if the page ended.
        e.Raw(c.words.data(), c.words.size() * 4)
            .Record(EMR_SELECTOBJECT, 0x80000000u | BLACK_BRUSH)
            .Record(EMR_RECTANGLE, 0, 0, 5, 5)
            .Eof();
        HENHMETAFILE emf = e.Open();
        ASSERT_NE(emf, nullptr) << c.name;
        Canvas canvas(10, 10);
        RECT r{0, 0, 10, 10};
        EXPECT_EQ(PlayEnhMetaFile(canvas.dc(), emf, &r), c.pageGoesOn ? TRUE : FALSE) << c.name;
        EXPECT_EQ(canvas.At(2, 2), c.pageGoesOn ? RGB(0, 0, 0) : RGB(255, 255, 255)) << c.name;
        DeleteEnhMetaFile(emf);
    }
}

// One string for a text record, in ASCII so that it can be written with one or two bytes a
// character. The rectangle counts when options ask for it, as ETO_OPAQUE does.
struct TextEntry {
    LONG x, y;
    std::string text;
    UINT options;
    RECTL rect;
};

// The fixed part, the entries, then each string padded to four bytes;
// offsets count from the record's start.
std::vector<BYTE> TextRecordBytes(DWORD type, std::vector<BYTE> fixed,
                                  const std::vector<TextEntry>& entries, bool wide) {
    // Where the strings start, behind the fixed part and all entries. With a fixed part of 40
    // bytes and three entries that is 40 + 3 * 40 = 160.
    std::size_t at = fixed.size() + entries.size() * sizeof(EMRTEXT);
    std::vector<BYTE> strings;
    std::vector<EMRTEXT> texts;
    for (const TextEntry& t : entries) {
        EMRTEXT e{};
        e.ptlReference = {t.x, t.y};
        // Characters, not bytes, in the wide form too.
        e.nChars = static_cast<DWORD>(t.text.size());
        // Taken before the string is appended, so it is the place where this string will begin.
        e.offString = static_cast<DWORD>(at + strings.size());
        e.fOptions = t.options;
        e.rcl = t.rect;
        for (char ch : t.text) {
            strings.push_back(static_cast<BYTE>(ch));
            // A zero high byte after the low one makes an ASCII character little-endian UTF-16.
            if (wide)
                strings.push_back(0);
        }
        // Rounds up to four bytes: "Orvella" takes 8 bytes narrow and 16 wide, so after a start at
        // 160 the next string begins at 168 or 176. An empty string adds nothing.
        strings.resize((strings.size() + 3) / 4 * 4, 0);
        texts.push_back(e);
    }
    std::vector<BYTE> bytes = std::move(fixed);
    const BYTE* raw = reinterpret_cast<const BYTE*>(texts.data());
    bytes.insert(bytes.end(), raw, raw + texts.size() * sizeof(EMRTEXT));
    bytes.insert(bytes.end(), strings.begin(), strings.end());
    // The size is known when everything has been appended. Type and size then overwrite the first
    // eight bytes, so the fixed part must be at least that long.
    DWORD size = static_cast<DWORD>(bytes.size());
    std::memcpy(bytes.data(), &type, 4);
    std::memcpy(bytes.data() + 4, &size, 4);
    return bytes;
}

TEST(Playback, PolyTextRecordsDrawEachEntryAsItsOwnTextRecord) {
    // Plain text, text on an opaque rectangle, and an empty string with a rectangle, which checks
    // that an entry without characters is not skipped.
    const std::vector<TextEntry> entries = {
        {4, 4, "Orvella", 0, {}},
        {10, 30, "page", ETO_OPAQUE, {8, 28, 60, 50}},
        {2, 60, "", ETO_OPAQUE, {0, 58, 20, 70}},
    };
    // Plays the records after a green background colour is set, and returns the pixels. The image
    // stays null if the metafile does not open, which the caller checks before comparing.
    auto play = [](const std::vector<std::vector<BYTE>>& records) {
        EmfBytes e;
        e.Record(EMR_SETBKCOLOR, RGB(0, 200, 0));
        for (const auto& r : records)
            e.Raw(r.data(), r.size());
        HENHMETAFILE emf = e.Eof().Open();
        QImage image;
        if (emf) {
            Canvas canvas(100, 80);
            RECT r{0, 0, 100, 80};
            EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), emf, &r));
            image = canvas.Image();
            DeleteEnhMetaFile(emf);
        }
        return image;
    };
    for (bool wide : {false, true}) {
        EMRPOLYTEXTOUTW poly{};
        // Right and bottom below left and top: an empty rectangle, the same in both kinds of
        // record.
        poly.rclBounds = {0, 0, -1, -1};
        poly.iGraphicsMode = GM_COMPATIBLE;
        poly.cStrings = static_cast<LONG>(entries.size());
        const BYTE* p = reinterpret_cast<const BYTE*>(&poly);
        std::vector<BYTE> polyRecord =
            TextRecordBytes(wide ? EMR_POLYTEXTOUTW : EMR_POLYTEXTOUTA,
                            std::vector<BYTE>(p, p + sizeof poly), entries, wide);
        std::vector<std::vector<BYTE>> singles;
        for (const TextEntry& t : entries) {
            // The fixed part is copied up to emrtext and no further, because TextRecordBytes
            // appends the entry itself; copying the whole structure would leave an empty entry in
            // front of the real one.
            EMREXTTEXTOUTW ext{};
            ext.rclBounds = {0, 0, -1, -1};
            ext.iGraphicsMode = GM_COMPATIBLE;
            const BYTE* x = reinterpret_cast<const BYTE*>(&ext);
            singles.push_back(TextRecordBytes(
                wide ? EMR_EXTTEXTOUTW : EMR_EXTTEXTOUTA,
                std::vector<BYTE>(x, x + offsetof(EMREXTTEXTOUTW, emrtext)), {t}, wide));
        }
        QImage fromPoly = play({polyRecord});
        QImage fromSingles = play(singles);
        ASSERT_FALSE(fromPoly.isNull()) << wide;
        EXPECT_EQ(fromPoly, fromSingles) << wide;
        // Two blank images would be equal as well, so black text and green background are counted
        // to show that something was drawn.
        int ink = 0, background = 0;
        for (int y = 0; y < fromPoly.height(); ++y)
            for (int x = 0; x < fromPoly.width(); ++x) {
                QRgb px = fromPoly.pixel(x, y) & 0xFFFFFF;
                ink += px == 0;
                // Green 200 is 0xC8, in the middle byte of a QRgb.
                background += px == 0x00C800;
            }
        EXPECT_GT(ink, 20) << wide;
        // Both opaque rectangles, the empty string's too, less the ink on them.
        EXPECT_GE(background, 52 * 22 + 20 * 12 - ink) << wide;
    }
}

} // namespace
