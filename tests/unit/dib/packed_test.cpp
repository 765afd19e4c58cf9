/*
 * Checks DIBs whose header, colour table and bits lie in one block, alone or behind a BMP file
 * header. The packed form has to derive where the bits start from the header and table, while the
 * file form reads that offset from the file header. Both tests share one small picture.
 */
#include "dib_fixture.h"
#include "platform/dib/packed_dib.h"
#include "platform/kernel/last_error.h"

#include <gtest/gtest.h>

namespace orvella::test {
namespace {

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Declaring two colours shortens the table to 8 bytes, so the bits start at 48 instead of after
// 256 entries.
const Bytes kHeader =
    MakeHeader({.width = 2, .height = 1, .bitCount = 8, .clrUsed = 2, .colors = {kRed, kBlue}});
// The indices run against the table order, so a decoder reading at the wrong place is unlikely to
// give blue, then red.
const Bytes kBits = PadRows({{1, 0}});

TEST(PackedDib, BitsFollowTheDeclaredTable) {
    dib::DecodedDib out;
    ASSERT_TRUE(dib::DecodePackedDib(Concat(kHeader, kBits), {}, out)) << GetLastError();
    EXPECT_EQ(PixelAt(out.image, 0, 0), kBlue);
    EXPECT_EQ(PixelAt(out.image, 1, 0), kRed);

    Bytes cut = Concat(kHeader, kBits);
    // Removes only a padding byte, which is still required.
    cut.pop_back();
    EXPECT_FALSE(dib::DecodePackedDib(cut, {}, out));
    EXPECT_FALSE(dib::DecodePackedDib(Bytes(kHeader.begin(), kHeader.end() - 1), {}, out));
}

TEST(BmpFile, BitsStartAtTheFileHeadersOffset) {
    const Bytes file = MakeBmpFile(kHeader, kBits);
    dib::DecodedDib out;
    ASSERT_TRUE(dib::DecodeBmpFile(file, {}, out)) << GetLastError();
    EXPECT_EQ(PixelAt(out.image, 0, 0), kBlue);

    // Patches the little-endian offset field at bytes 10 to 13 of the file header.
    auto withOffset = [&](DWORD off) {
        Bytes b = file;
        for (int i = 0; i < 4; ++i)
            b[static_cast<std::size_t>(10 + i)] = static_cast<BYTE>(off >> (8 * i));
        return b;
    };
    Bytes notBm = file;
    notBm[0] = 'X';
    // The intact file has 66 bytes with its bits at 62. Offset 13 falls inside the 14-byte file
    // header, 67 beyond the end and 30 inside the info header. The last entry is shorter than a
    // file header.
    const Bytes bad[] = {notBm, withOffset(13), withOffset(static_cast<DWORD>(file.size() + 1)),
                         withOffset(30), Bytes(file.begin(), file.begin() + 13)};
    for (const Bytes& b : bad) {
        SetLastError(0);
        EXPECT_FALSE(dib::DecodeBmpFile(b, {}, out));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
}

} // namespace
} // namespace orvella::test
