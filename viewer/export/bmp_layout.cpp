/*
 * Computes the headers and sizes of BMP files without touching any file. Both layouts rest on
 * ImageBytes, which refuses impossible sizes and yields the row stride and pixel total, and on
 * InfoHeader, which fills the fields they share. The mapped layout comes from one call, file
 * header included. The saved layout takes two: the description first, then a file header worked
 * out from the description's length.
 */
#include "viewer/export/bmp_layout.h"

#include "platform/dib/color_tables.h"
#include "platform/dib/dib_layout.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace orvella::raster {

namespace {

constexpr std::array<QRgb, 256> MakeGreyRamp() {
    std::array<QRgb, 256> ramp{};
    for (int i = 0; i < 256; ++i)
        ramp[static_cast<std::size_t>(i)] = qRgb(i, i, i);
    return ramp;
}

// Static storage matters here, because MappedBmpColors returns a span that points into this array.
constexpr std::array<QRgb, 256> kGreyRamp = MakeGreyRamp();

constexpr std::size_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);
constexpr std::size_t kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);
// Zero bytes between the table and the pixels of a mapped file.
constexpr std::size_t kMappedPadding = 2;

// Copies the object's bytes as they lie in memory, so T must be a plain struct or array without
// pointers or unwanted padding.
template <class T> void Append(std::vector<BYTE>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// S x h when it fits in 32 bits (with room for the headers before it).
bool ImageBytes(int width, int height, int bits, std::size_t& stride, DWORD& bytes) {
    // These checks come before the casts to unsigned types, where a negative side would turn into
    // a huge one.
    if (width <= 0 || height <= 0 || !IsBmpDepth(bits))
        return false;
    stride = dib::DibStride(static_cast<std::size_t>(width), bits);
    // The product needs 64 bits: a stride of 40000 and a height of 120000 give 4,800,000,000,
    // which 32 bits would wrap to 505,032,704 and let pass.
    const std::uint64_t total =
        static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
    constexpr std::uint64_t kRoom = 2048; // headers and the largest table
    // The largest head is 14 + 40 + 1024 + 2 = 1080 bytes, below kRoom, so callers can add it to
    // the result without wrapping a DWORD.
    if (total > std::numeric_limits<DWORD>::max() - kRoom)
        return false;
    bytes = static_cast<DWORD>(total);
    return true;
}

BITMAPINFOHEADER InfoHeader(int width, int height, int bits, DWORD compression, DWORD imageBytes) {
    BITMAPINFOHEADER h{};
    h.biSize = kInfoHeaderBytes;
    h.biWidth = width;
    // A positive height means the rows are stored bottom-up.
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = compression;
    h.biSizeImage = imageBytes;
    return h;
}

} // namespace

bool IsBmpDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

std::span<const QRgb> MappedBmpColors(int bits) {
    if (bits == 8)
        return kGreyRamp;
    if (bits == 1 || bits == 4)
        return dib::StandardColors(bits);
    // An empty span makes both the table size and biClrUsed zero in the mapped layout.
    return {};
}

bool BuildMappedBmpLayout(int width, int height, int bits, MappedBmpLayout& out) {
    DWORD imageBytes = 0;
    // On failure out.stride may already have changed, while the other fields of out keep their old
    // values.
    if (!ImageBytes(width, height, bits, out.stride, imageBytes))
        return false;
    const std::span<const QRgb> colors = MappedBmpColors(bits);
    const std::size_t tableBytes = colors.size() * sizeof(RGBQUAD);
    // At 8 bits this is 14 + 40 + 1024 + 2 = 1080, at 24 bits 14 + 40 + 0 + 2 = 56. The headers
    // take 54 bytes and the table a multiple of 4, so the padding is what brings the offset to a
    // multiple of 4.
    out.pixelOffset =
        static_cast<DWORD>(kFileHeaderBytes + kInfoHeaderBytes + tableBytes + kMappedPadding);
    out.fileSize = out.pixelOffset + imageBytes;

    BITMAPFILEHEADER file{};
    file.bfType = kBmpFileType;
    file.bfSize = out.fileSize;
    file.bfOffBits = out.pixelOffset;
    BITMAPINFOHEADER info = InfoHeader(width, height, bits, BI_RGB, imageBytes);
    info.biClrUsed = static_cast<DWORD>(colors.size());
    // Cleared so that a layout object can be filled again without keeping an earlier head.
    out.head.clear();
    Append(out.head, file);
    Append(out.head, info);
    for (QRgb c : colors)
        Append(out.head, dib::ToRgbQuad(c));
    return true;
}

std::vector<BYTE> SavedBmpDescription(int width, int height, int bits, LONG xPelsPerMeter,
                                      LONG yPelsPerMeter) {
    std::size_t stride = 0;
    DWORD imageBytes = 0;
    if (!ImageBytes(width, height, bits, stride, imageBytes))
        return {};
    // With BI_BITFIELDS three DWORD masks follow the header, so the description is 40 + 12 = 52
    // bytes at these depths.
    const bool masked = bits == 16 || bits == 32;
    BITMAPINFOHEADER info =
        InfoHeader(width, height, bits, masked ? BI_BITFIELDS : BI_RGB, imageBytes);
    info.biXPelsPerMeter = xPelsPerMeter;
    info.biYPelsPerMeter = yPelsPerMeter;
    std::vector<BYTE> out;
    Append(out, info);
    if (masked) {
        // 5-6-5 and 8-8-8: what a conversion to these depths writes.
        const DWORD masks[3] = {bits == 16 ? 0xF800u : 0x00FF0000u,
                                bits == 16 ? 0x07E0u : 0x0000FF00u,
                                bits == 16 ? 0x001Fu : 0x000000FFu};
        Append(out, masks);
    } else if (bits <= 8) {
        // One entry for each possible pixel value: at 4 bits 16 entries of 4 bytes, 64 in all. The
        // zeros are placeholders for colours the caller obtains.
        out.resize(out.size() + (std::size_t{1} << bits) * sizeof(RGBQUAD), 0);
    }
    return out;
}

BITMAPFILEHEADER SavedBmpFileHeader(std::size_t descriptionBytes, DWORD imageBytes) {
    BITMAPFILEHEADER file{};
    file.bfType = kBmpFileType;
    // The pixels follow the description directly, with no padding as in the mapped layout: a
    // 52-byte description puts them at 66.
    file.bfOffBits = static_cast<DWORD>(kFileHeaderBytes + descriptionBytes);
    file.bfSize = file.bfOffBits + imageBytes;
    return file;
}

} // namespace orvella::raster
