/*
 * Serialises header fields, colour tables and pixel rows into little-endian byte vectors, so a
 * test controls each byte the decoder reads. A header and its bits are built separately, then
 * passed as a pair or joined behind a file header. Nothing is validated, which lets tests describe
 * impossible headers.
 */
#include "dib_fixture.h"

namespace orvella::test {

namespace {

// Low byte first: Put(b, 0x0102, 2) appends 02 01. Higher bytes are dropped, so a negative height
// survives as its two's complement.
void Put(Bytes& b, DWORD v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

} // namespace

Bytes MakeHeader(const HeaderFields& s) {
    Bytes b;
    Put(b, s.size, 4);
    // The 12-byte header has 16-bit dimensions and stops after the bit count; its colour entries
    // are three bytes, without the reserved fourth.
    if (s.size == 12) {
        Put(b, static_cast<DWORD>(s.width), 2);
        Put(b, static_cast<DWORD>(s.height), 2);
        Put(b, 1, 2);
        Put(b, s.bitCount, 2);
    } else {
        Put(b, static_cast<DWORD>(s.width), 4);
        Put(b, static_cast<DWORD>(s.height), 4);
        Put(b, 1, 2);
        Put(b, s.bitCount, 2);
        Put(b, s.compression, 4);
        Put(b, s.sizeImage, 4);
        Put(b, 0, 4);
        Put(b, 0, 4);
        Put(b, s.clrUsed, 4);
        Put(b, 0, 4);
        for (DWORD m : s.masks)
            Put(b, m, 4);
        // Zero-fills the rest of a larger header. A 40-byte header is left alone, so its masks
        // follow it.
        if (s.size > 40 && b.size() < s.size)
            b.resize(s.size, 0);
    }
    for (QRgb c : s.colors) {
        b.push_back(static_cast<BYTE>(qBlue(c)));
        b.push_back(static_cast<BYTE>(qGreen(c)));
        b.push_back(static_cast<BYTE>(qRed(c)));
        if (s.size != 12)
            b.push_back(0);
    }
    for (WORD i : s.paletteIndices)
        Put(b, i, 2);
    return b;
}

Bytes PadRows(std::initializer_list<Bytes> rows) {
    Bytes b;
    for (const Bytes& row : rows) {
        b.insert(b.end(), row.begin(), row.end());
        // The outer % 4 keeps a full row unpadded: 5 bytes gain 3, 8 gain none.
        b.resize(b.size() + (4 - row.size() % 4) % 4, 0);
    }
    return b;
}

Bytes MakeBmpFile(const Bytes& header, const Bytes& bits) {
    Bytes b;
    const DWORD off = static_cast<DWORD>(14 + header.size());
    Put(b, kBmpFileType, 2);
    Put(b, off + static_cast<DWORD>(bits.size()), 4);
    Put(b, 0, 4);
    Put(b, off, 4);
    b.insert(b.end(), header.begin(), header.end());
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

QRgb PixelAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

} // namespace orvella::test
