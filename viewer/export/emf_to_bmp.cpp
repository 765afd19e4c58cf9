/*
 * Turns an enhanced metafile into a BMP file, from checking the source to picking the drawing
 * method. ConvertEmfToBmp reads the raw header for the page frame, converts the frame to a pixel
 * rectangle, and only then opens the metafile and passes both to one of the two methods. EMF2BMP
 * leaves the choice of method to the option file; a caller that names a method bypasses that
 * setting, which is then neither read nor written.
 */
#include "viewer/export/rasterizer.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/profile/profile.h"
#include "viewer/core/debug_log.h"
#include "viewer/core/settings_location.h"
#include "viewer/export/gdi_scope.h"
#include "viewer/export/mapped_bmp.h"
#include "viewer/export/memory_bmp.h"
#include "viewer/export/page_size.h"

#include <array>
#include <cstring>

namespace orvella::raster {

namespace {

// What is read of the source: the fixed part of its header record.
constexpr DWORD kHeaderBytes = 108;
// The record type and size take 8 bytes and the bounds rectangle 16, so the frame starts at 24;
// its own 16 bytes put the signature at 40.
constexpr std::size_t kFrameOffset = 24;
constexpr std::size_t kSignatureOffset = 40;
constexpr DWORD kHeaderRecordType = 1;
constexpr DWORD kEmfSignature = 0x464D4520; // " EMF"

// Lets a null path be logged with %s and tested for emptiness like any other string.
const char* Text(const char* s) {
    return s ? s : "";
}

bool ReadHeaderBytes(const char* source, std::array<BYTE, kHeaderBytes>& bytes, DWORD& got) {
    // Sharing for reading and writing allows the source to be opened while another handle to it is
    // still open for writing.
    UniqueHandle file(CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    if (!file)
        return false;
    got = 0;
    DWORD n = 0;
    // A read may return less than asked, so it repeats until the buffer is full, the file ends or
    // a read fails. A short file still returns true; FrameOf decides from got whether it suffices.
    while (got < kHeaderBytes &&
           ReadFile(file.get(), bytes.data() + got, kHeaderBytes - got, &n, nullptr) && n > 0)
        got += n;
    return true;
}

// The copy avoids reading a DWORD through a byte pointer that may not be aligned. The offset must
// leave 4 bytes within the buffer.
DWORD DwordAt(const std::array<BYTE, kHeaderBytes>& bytes, std::size_t offset) {
    DWORD v = 0;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// The frame of an enhanced metafile's header; false for anything else.
bool FrameOf(const std::array<BYTE, kHeaderBytes>& bytes, DWORD got, RECTL& frame) {
    // At least 40 + 4 = 44 bytes must have been read, which also covers the frame at 24 to 39. The
    // length test comes first, so zeros left in the buffer are not taken for file content.
    if (got < kSignatureOffset + sizeof(DWORD) || DwordAt(bytes, 0) != kHeaderRecordType ||
        DwordAt(bytes, kSignatureOffset) != kEmfSignature)
        return false;
    std::memcpy(&frame, bytes.data() + kFrameOffset, sizeof frame);
    return true;
}

ScreenScale ScaleOf(HDC screen) {
    const int horzRes = GetDeviceCaps(screen, HORZRES), vertRes = GetDeviceCaps(screen, VERTRES);
    // Guards the divisions below; the result is then a default ScreenScale.
    if (horzRes <= 0 || vertRes <= 0)
        return {};
    // Hundredths of a millimetre per pixel, the frame's own unit: 508 mm over 1920 pixels give
    // 50800 / 1920, about 26.46.
    return {GetDeviceCaps(screen, HORZSIZE) * 100.0 / horzRes,
            GetDeviceCaps(screen, VERTSIZE) * 100.0 / vertRes};
}

} // namespace

int ConvertEmfToBmp(const EmfToBmpRequest& r, std::optional<int> method) {
    WriteDebugLog("EMF2BMP: %s ==> %s, nBitsPerPixel=%d,m_fxdpi=%f,m_fydpi=%f,m_bIsGrayscale=%d\n",
                  Text(r.source), Text(r.destination), r.nBitsPerPixel,
                  static_cast<double>(r.m_fxdpi), static_cast<double>(r.m_fydpi), r.m_bIsGrayscale);
    if (!*Text(r.source) || !*Text(r.destination))
        return 0;
    std::array<BYTE, kHeaderBytes> bytes{};
    DWORD got = 0;
    if (!ReadHeaderBytes(r.source, bytes, got)) {
        WriteDebugLog("[Error] Can't open '%s' file.\n", r.source);
        return 0;
    }
    LOG_POSITION();
    RECTL frame{};
    if (!FrameOf(bytes, got, frame)) {
        WriteDebugLog("[Error] '%s' file contain a wrong ENHMETAHEADER.\n", r.source);
        return 0;
    }
    ScreenDc screen(GetDC(nullptr));
    if (!screen) {
        WriteDebugLog("[Error] GetDC() == NULL.\n");
        return 0;
    }
    LOG_POSITION();
    PageSizeRequest size{r.m_fxdpi, r.m_fydpi, r.bSpecifyWidthHeight != 0, r.width, r.height};
    const RECT rect = PageRect(frame, ScaleOf(screen.get()), size);
    // The context was needed only for the scale. Both drawing methods take their own.
    screen.reset();
    LOG_POSITION();
    // PageRect gives 0 for a side it cannot express as an int, so such pages end here along with
    // empty frames.
    if (rect.right <= 0 || rect.bottom <= 0) {
        WriteDebugLog("[Error] rect.right <= 0 || rect.bottom <= 0.\n");
        return 0;
    }
    LOG_POSITION();
    ScopedMetafile hemf(GetEnhMetaFileA(r.source));
    if (!hemf) {
        WriteDebugLog("[Error] GetEnhMetaFile(%s) = NULL,GetLastError()=%d\n", r.source,
                      static_cast<int>(GetLastError()));
        return 0;
    }
    // A missing entry reads as 0, the mapped method.
    const int chosen = method ? *method
                              : static_cast<int>(GetPrivateProfileIntA("EMF2BMPMethod", "Function",
                                                                       0, g_szOptionIniPath));
    // Only 0 selects LW_CreateBitmap. Any other number, say 7 in the option file, runs
    // LW_CreateDibBitmap.
    const int result = chosen == 0 ? LW_CreateBitmap(hemf.get(), rect, r.nBitsPerPixel,
                                                     r.destination, r.m_bIsGrayscale)
                                   : LW_CreateDibBitmap(hemf.get(), rect, r.nBitsPerPixel,
                                                        r.destination, r.m_bIsGrayscale);
    // Stores the method that ran, whether or not it succeeded. This creates a missing entry and
    // turns a value such as 7 into 1.
    if (!method)
        WritePrivateProfileStringA("EMF2BMPMethod", "Function", chosen == 0 ? "0" : "1",
                                   g_szOptionIniPath);
    hemf.reset();
    WriteDebugLog("%s:%d, iEMF2BMPMethod = %d\n", __FILE__, __LINE__, chosen);
    return result;
}

} // namespace orvella::raster

int EMF2BMP(const char* source, const char* destination, int nBitsPerPixel, float m_fxdpi,
            float m_fydpi, int m_bIsGrayscale, int bSpecifyWidthHeight, int width, int height) {
    return orvella::raster::ConvertEmfToBmp({source, destination, nBitsPerPixel, m_fxdpi, m_fydpi,
                                             m_bIsGrayscale, bSpecifyWidthHeight, width, height},
                                            std::nullopt);
}
