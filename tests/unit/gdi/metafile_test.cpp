// Metafile handles, the record decoder on malformed input, enumeration.
#include "tests/support/temp_root.h"
#include "tests/unit/gdi/canvas.h"

#include "platform/gdi/emf_decoder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvella::test::Canvas;

// Assembles metafile bytes record by record, for input that must be malformed.
class EmfBytes {
  public:
    EmfBytes() {
        ENHMETAHEADER h{};
        h.iType = EMR_HEADER;
        h.nSize = sizeof h;
        h.rclBounds = {0, 0, 9, 9};
        h.rclFrame = {0, 0, 265, 265};
        h.dSignature = ENHMETA_SIGNATURE;
        h.nVersion = ENHMETA_VERSION;
        h.nHandles = 1;
        h.szlDevice = {1920, 1080};
        h.szlMillimeters = {508, 286};
        Raw(&h, sizeof h);
    }
    template <class... Dwords> EmfBytes& Record(DWORD type, Dwords... body) {
        DWORD values[] = {type, static_cast<DWORD>(8 + 4 * sizeof...(body)),
                          static_cast<DWORD>(body)...};
        Raw(values, sizeof values);
        return *this;
    }
    EmfBytes& Eof() { return Record(EMR_EOF, 0, 16, 20); }
    EmfBytes& Raw(const void* data, std::size_t n) {
        const BYTE* b = static_cast<const BYTE*>(data);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    HENHMETAFILE Open() {
        DWORD total = static_cast<DWORD>(bytes.size());
        std::memcpy(bytes.data() + offsetof(ENHMETAHEADER, nBytes), &total, sizeof total);
        return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    }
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
    EXPECT_EQ(h.rclBounds.right, 49);
    EXPECT_EQ(h.nRecords, 3u); // header, rectangle, end
    EXPECT_EQ(h.nDescription, 16u);
    EXPECT_EQ(h.nBytes, orvella::test::ReadFile(path).size());
    UINT size = GetEnhMetaFileBits(opened, 0, nullptr);
    EXPECT_EQ(size, h.nBytes);
    std::vector<BYTE> bits(size);
    EXPECT_EQ(GetEnhMetaFileBits(opened, size - 1, bits.data()), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetEnhMetaFileBits(opened, size, bits.data()), size);
    std::string copyPath = root / "copy.emf";
    HENHMETAFILE copy = CopyEnhMetaFileA(opened, copyPath.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(orvella::test::ReadFile(copyPath), orvella::test::ReadFile(path));
    for (HENHMETAFILE m : {recorded, opened, copy})
        EXPECT_TRUE(DeleteEnhMetaFile(m));
    EXPECT_FALSE(DeleteEnhMetaFile(copy));
    EXPECT_EQ(GetEnhMetaFileHeader(copy, sizeof h, &h), 0u);
}

// The description's characters as the header records them.
std::u16string RecordedDescription(HDC dc) {
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<BYTE> bits(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(emf);
    ENHMETAHEADER h{};
    std::memcpy(&h, bits.data(), sizeof h);
    if (h.nDescription == 0)
        return h.offDescription == 0 ? u"" : u"offset without text";
    std::u16string text(h.nDescription, u'?');
    std::memcpy(text.data(), bits.data() + h.offDescription, h.nDescription * 2);
    return text;
}

TEST(Metafile, DescriptionIsReadOnlyAsFarAsTheCallerGaveIt) {
    // A buffer ending right after one zero: nothing past it may be read.
    const char page[] = "Page";
    auto exact = std::make_unique<char[]>(sizeof page);
    std::memcpy(exact.get(), page, sizeof page);
    EXPECT_EQ(RecordedDescription(CreateEnhMetaFileA(nullptr, nullptr, nullptr, exact.get())),
              std::u16string(u"Page\0\0", 6));
    // A literal with two parts is still one string to a bare pointer.
    EXPECT_EQ(RecordedDescription(CreateEnhMetaFileA(nullptr, nullptr, nullptr, "App\0Title\0")),
              std::u16string(u"App\0\0", 5));
    EXPECT_EQ(RecordedDescription(CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr)), u"");
    EXPECT_EQ(RecordedDescription(
                  orvella::gdi::CreateEnhMetaFileWithTitle(nullptr, nullptr, nullptr, "App", "")),
              std::u16string(u"App\0\0\0", 6));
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
    EXPECT_NEAR(h.rclFrame.right, 2540, 30); // an inch at 96 dpi
    EXPECT_NEAR(h.rclFrame.bottom, 1270, 30);
    DeleteEnhMetaFile(emf);
}

TEST(Metafile, WhatIsNotAMetafileIsRefused) {
    orvella::test::TempRoot root;
    EXPECT_EQ(GetEnhMetaFileA((root / "missing.emf").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EmfBytes good;
    good.Eof();
    std::vector<std::vector<BYTE>> bad;
    bad.push_back({});
    bad.push_back({0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0}); // a placeable WMF start
    std::vector<BYTE> wrongSignature = good.bytes;
    wrongSignature[40] ^= 0xFF;
    bad.push_back(wrongSignature);
    std::vector<BYTE> headerTooLong = good.bytes;
    headerTooLong[4] = 0xF0;
    headerTooLong[5] = 0x0F;
    bad.push_back(headerTooLong);
    bad.push_back(std::vector<BYTE>(good.bytes.begin(), good.bytes.begin() + 80));
    for (const auto& bytes : bad) {
        EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data()), nullptr)
            << bytes.size();
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    HENHMETAFILE ok = good.Open();
    EXPECT_NE(ok, nullptr);
    DeleteEnhMetaFile(ok);
}

TEST(Decoder, MalformedRecordSizesEndTheWalk) {
    using orvella::emf::WalkEnd;
    const struct {
        DWORD size;
        WalkEnd end;
    } cases[] = {{4, WalkEnd::Malformed}, {10, WalkEnd::Malformed}, {4096, WalkEnd::Truncated}};
    for (const auto& c : cases) {
        EmfBytes e;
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
    noEnd.Record(EMR_SAVEDC);
    EXPECT_EQ(orvella::emf::WalkRecords(orvella::emf::Bytes(noEnd.bytes.data(), noEnd.bytes.size()),
                                        [](const orvella::emf::Record&) { return true; }),
              WalkEnd::Truncated);
}

TEST(Playback, ABadRecordEndsThePageAndKeepsWhatWasDrawn) {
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
    RECT r{0, 0, 10, 10};
    EXPECT_FALSE(PlayEnhMetaFile(c.dc(), emf, &r));
    EXPECT_EQ(c.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(c.At(7, 7), RGB(255, 255, 255));
    // The context is as it was before.
    EXPECT_EQ(GetObjectType(GetCurrentObject(c.dc(), OBJ_BRUSH)), OBJ_BRUSH);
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
    DeleteObject(brush);
    struct Seen {
        std::vector<DWORD> types;
        DWORD stopAt = 0;
    } seen;
    auto proc = [](HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles,
                   LPARAM data) -> int {
        auto* s = reinterpret_cast<Seen*>(data);
        s->types.push_back(record->iType);
        if (record->iType == s->stopAt)
            return 0;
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
    EXPECT_EQ(seen.types.size(), 5u);
    EXPECT_EQ(c.At(10, 10), RGB(0, 0, 255)); // the rectangle was played
    DeleteEnhMetaFile(emf);
}

} // namespace
