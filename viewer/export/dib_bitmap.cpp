/*
 * Keeps a page bitmap in the screen's format and writes it to a file at another depth. Create
 * makes the bitmap and the matching description, a BMP info header with its table, and SaveAsBmp
 * hands that description to GetDIBits, which converts the pixels to the depth it names. Create
 * must therefore have succeeded before a save. The allocation limit is one value for the whole
 * process, checked before a bitmap is made.
 */
#include "viewer/export/dib_bitmap.h"

#include "platform/dib/dib_layout.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dib_section.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/file_ops.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "viewer/export/bmp_layout.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <unistd.h>

namespace {

using orvella::raster::ScreenDc;

constexpr DWORD kChunkBytes = 32768;

// sysconf reports failure with -1; the limit is then 1 GiB.
std::size_t HalfTheMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0
               ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(size) / 2
               : std::size_t{1} << 30;
}

// The local static is set up on first use, and the atomic lets one thread change the limit while
// another is creating a bitmap.
std::atomic<std::size_t>& Limit() {
    static std::atomic<std::size_t> limit{HalfTheMemory()};
    return limit;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Counts the screen-format pixels twice, for the bitmap and its copy. A 1000 x 1000 page on a
// 32-bit screen saved at 24 bits needs 2 * 4,000,000 + 3,000,000 = 11,000,000 bytes.
bool FitsTheLimit(int width, int height, int screenBits, DWORD savedBytes) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(orvella::dib::DibStride(
                                     static_cast<std::size_t>(width), screenBits)) *
                                 static_cast<std::uint64_t>(height);
    return 2 * pixels + savedBytes <= Limit().load();
}

// The description must not be empty. The reference points into the vector and ends when its
// contents are replaced.
const BITMAPINFOHEADER& HeaderOf(const std::vector<BYTE>& description) {
    return *reinterpret_cast<const BITMAPINFOHEADER*>(description.data());
}

// A short write counts as a failure, even when WriteFile itself reports success.
bool WriteBytes(HANDLE file, const BYTE* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// Writes in pieces of at most kChunkBytes: 70000 bytes go out as 32768, 32768 and 4464. The first
// piece that fails ends the loop.
bool WritePixels(HANDLE file, const BYTE* data, DWORD size) {
    for (DWORD done = 0; done < size; done += std::min(kChunkBytes, size - done))
        if (!WriteBytes(file, data + done, std::min(kChunkBytes, size - done)))
            return false;
    return true;
}

} // namespace

void CDibBitmap::SetAllocationLimit(std::size_t bytes) {
    Limit() = bytes;
}

BOOL CDibBitmap::Create(int width, int height, int nBitsPerPixel) {
    if (width <= 0 || height <= 0 || !orvella::raster::IsBmpDepth(nBitsPerPixel))
        return Fail(ERROR_INVALID_PARAMETER);
    ScreenDc screen(GetDC(nullptr));
    if (!screen)
        return FALSE;
    const int horzSize = GetDeviceCaps(screen.get(), HORZSIZE);
    const int vertSize = GetDeviceCaps(screen.get(), VERTSIZE);
    // Pixels per metre, from a width in pixels and in millimetres: 1920 pixels over 508 mm give
    // 3779. Multiplying before dividing keeps the precision in integer arithmetic, and an unknown
    // size gives 0.
    const LONG xPels = horzSize > 0 ? GetDeviceCaps(screen.get(), HORZRES) * 1000 / horzSize : 0;
    const LONG yPels = vertSize > 0 ? GetDeviceCaps(screen.get(), VERTRES) * 1000 / vertSize : 0;
    std::vector<BYTE> description =
        orvella::raster::SavedBmpDescription(width, height, nBitsPerPixel, xPels, yPels);
    // Sides and depth were checked above, so an empty description can only mean that the pixels
    // exceed the 32-bit sizes.
    if (description.empty())
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    const int planes = GetDeviceCaps(screen.get(), PLANES);
    const int screenBits = GetDeviceCaps(screen.get(), BITSPIXEL);
    if (!FitsTheLimit(width, height, screenBits, HeaderOf(description).biSizeImage))
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    orvella::raster::ScopedBitmap bitmap(CreateBitmap(width, height, static_cast<UINT>(planes),
                                                      static_cast<UINT>(screenBits), nullptr));
    // Without pixels the conversion only fills in the table for the depth.
    if (!bitmap || !GetDIBits(screen.get(), bitmap.get(), 0, static_cast<UINT>(height), nullptr,
                              reinterpret_cast<BITMAPINFO*>(description.data()), DIB_RGB_COLORS))
        return FALSE;
    // The members change only after every step has succeeded, so the bitmap and its description
    // stay a matching pair.
    m_bitmap = std::move(bitmap);
    m_description = std::move(description);
    m_strFileName.clear();
    return TRUE;
}

BOOL CDibBitmap::CreateCompatible(int width, int height, HDC dc) {
    // The desktop's context is taken only when the caller gave none, so a caller's dc is never
    // released here.
    ScreenDc screen(dc ? nullptr : GetDC(nullptr));
    HDC from = dc ? dc : screen.get();
    if (!from)
        return FALSE;
    int bits = GetDeviceCaps(from, BITSPIXEL);
    const int planes = GetDeviceCaps(from, PLANES);
    // A planar device spreads a pixel over its planes: 4 planes of 1 bit count as a depth of 4.
    if (planes > 1 && bits == 1)
        bits = planes;
    // Create takes a screen context of its own, so this one is given back first.
    screen.reset();
    return Create(width, height, bits);
}

BOOL CDibBitmap::SaveAsBmp(const char* path) {
    if (!m_bitmap || !path || !*path)
        return Fail(ERROR_INVALID_PARAMETER);
    orvella::UniqueHandle file(
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file)
        return FALSE;
    const BITMAPINFOHEADER& header = HeaderOf(m_description);
    const DWORD imageBytes = header.biSizeImage;
    const BITMAPFILEHEADER fileHeader =
        orvella::raster::SavedBmpFileHeader(m_description.size(), imageBytes);
    // GetDIBits writes into the structure it is given. Working on a copy leaves m_description as
    // Create made it, ready for another save.
    std::vector<BYTE> format = m_description;
    // A failed allocation gives null instead of an exception, so it takes the same cleanup path as
    // a failed write.
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[imageBytes]);
    ScreenDc screen(GetDC(nullptr));
    const UINT rows = static_cast<UINT>(header.biHeight);
    // The chain stops at the first failure and its order is the file's order: file header,
    // description, pixels. GetDIBits has to deliver every row, or the save fails.
    bool saved =
        pixels && screen &&
        WriteBytes(file.get(), reinterpret_cast<const BYTE*>(&fileHeader), sizeof fileHeader) &&
        WriteBytes(file.get(), format.data(), static_cast<DWORD>(format.size())) &&
        GetDIBits(screen.get(), m_bitmap.get(), 0, rows, pixels.get(),
                  reinterpret_cast<BITMAPINFO*>(format.data()),
                  DIB_RGB_COLORS) == static_cast<int>(rows) &&
        WritePixels(file.get(), pixels.get(), imageBytes);
    // Closed before the deletion below, because the handle was opened without sharing.
    file.reset();
    if (!saved) {
        // A partial file would pass for a page that was written.
        DWORD error = GetLastError();
        // The error was read beforehand, since the deletion may set one of its own.
        DeleteFileA(path);
        return Fail(error ? error : ERROR_CAN_NOT_COMPLETE);
    }
    m_strFileName = path;
    return TRUE;
}
