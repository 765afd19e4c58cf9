/*
 * Produces a BMP by drawing the page into the file itself. CreateMappedBmp works out the layout,
 * creates the file with its head and has the page drawn, and the first step to fail ends the
 * sequence. MappedFile carries the handles and the descriptor from the opening step to the drawing
 * step, and is closed before a failed file is deleted. LW_CreateBitmap follows the same path with
 * the drawing chosen from the depth.
 */
#include "viewer/export/mapped_bmp.h"

#include "platform/kernel/fd_object.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/file_mapping.h"
#include "platform/kernel/file_ops.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "viewer/core/debug_log.h"
#include "viewer/export/bmp_layout.h"
#include "viewer/export/gdi_scope.h"
#include "viewer/export/page_stripes.h"

#include <fcntl.h>

namespace orvella::raster {

namespace {

bool WriteAll(HANDLE file, const std::vector<BYTE>& bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Claims the disk blocks of the whole file now: a write into a mapped hole
// that the disk cannot hold would end the process.
bool ReserveBlocks(int fd, DWORD size) {
    // posix_fallocate returns its error instead of setting errno, so the code is translated for
    // GetLastError here. It also extends the file to size, which a mapping of the full length
    // relies on.
    const int error = posix_fallocate(fd, 0, static_cast<off_t>(size));
    if (error != 0) {
        SetLastError(ErrorFromErrno(error));
        return false;
    }
    return true;
}

// The file created with its head. Rows drawn on directly need it sized and
// mapped; bands are written into it, which sizes it, and a write the disk
// cannot hold fails there.
struct MappedFile {
    UniqueHandle file;
    UniqueHandle mapping;
    // Taken from the object behind file and not closed separately, so it is usable only while file
    // is open.
    int fd = -1;
};

bool OpenMappedFile(const char* destination, const MappedBmpLayout& layout, PageDrawing drawing,
                    MappedFile& out, bool& created) {
    out.file.reset(CreateFileA(destination, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               0, nullptr));
    // Reported apart from the result, because a false return can come before or after the file
    // exists. The caller deletes the destination only when it was created here, so a file that
    // could not be opened is left alone.
    created = static_cast<bool>(out.file);
    auto* object = created ? LookupHandle<FdObject>(out.file.get()) : nullptr;
    if (!object || !WriteAll(out.file.get(), layout.head))
        return false;
    out.fd = object->fd();
    // Bands need no mapping, so out.mapping stays empty and the file holds just its head at this
    // point.
    if (drawing == PageDrawing::Bands)
        return true;
    if (!ReserveBlocks(out.fd, layout.fileSize))
        return false;
    out.mapping.reset(
        CreateFileMappingA(out.file.get(), nullptr, PAGE_READWRITE, 0, layout.fileSize, nullptr));
    return static_cast<bool>(out.mapping);
}

bool DrawPage(HENHMETAFILE hemf, const MappedBmpLayout& layout, const MappedFile& file, int width,
              int height, int bits, int nBitsPerPixel, bool grey, PageDrawing drawing,
              const StripeLimits& limits) {
    ScreenDc screen(GetDC(nullptr));
    if (!screen)
        return false;
    WriteDebugLog("%s:%d,width=%d,height=%d,nBitsPerPixel=%d\n", __FILE__, __LINE__, width, height,
                  nBitsPerPixel);
    // Serves both ways of drawing: for bands the mapping handle is null and the descriptor leads
    // to the file.
    MappedPixels pixels{
        file.mapping.get(), file.fd, layout.pixelOffset, layout.stride, width, height, bits};
    const bool drawn = drawing == PageDrawing::Direct
                           ? DrawIntoMapping(screen.get(), hemf, pixels, grey, limits)
                           : DrawInBands(screen.get(), hemf, pixels, grey, limits);
    if (drawn)
        LOG_POSITION();
    return drawn;
}

} // namespace

PageDrawing DrawingFor(int bits) {
    return bits == 32 ? PageDrawing::Direct : PageDrawing::Bands;
}

int CreateMappedBmp(HENHMETAFILE hemf, const RECT& rect, int nBitsPerPixel, const char* destination,
                    int m_bIsGrayscale, PageDrawing drawing, const StripeLimits& limits) {
    // The rectangle is taken to start at 0, 0, so its right and bottom are the page's width and
    // height.
    const int width = rect.right, height = rect.bottom;
    const int bits = nBitsPerPixel ? nBitsPerPixel : 24;
    // Overrides the caller: Direct asked for at 8 bits becomes Bands, since the painter cannot
    // draw on rows of that depth.
    if (bits != 16 && bits != 24 && bits != 32)
        drawing = PageDrawing::Bands;
    MappedBmpLayout layout;
    MappedFile file;
    bool created = false;
    // The order matters: opening needs the layout's head and file size, and drawing needs the open
    // file. A size the layout refuses leaves an existing destination untouched.
    bool done = BuildMappedBmpLayout(width, height, bits, layout) &&
                OpenMappedFile(destination, layout, drawing, file, created) &&
                DrawPage(hemf, layout, file, width, height, bits, nBitsPerPixel,
                         m_bIsGrayscale != 0, drawing, limits);
    if (!done)
        WriteDebugLog("LW_CreateBitmap() fail,width=%d,height=%d,nBitsPerPixel=%d\n", width, height,
                      nBitsPerPixel);
    // Closes the mapping and the file before the deletion below, and before success is logged.
    file = MappedFile{};
    if (!done) {
        if (created)
            DeleteFileA(destination);
        return 0;
    }
    WriteDebugLog("[%s] Create '%s'\n", "Success", destination);
    return 1;
}

} // namespace orvella::raster

int LW_CreateBitmap(HENHMETAFILE hemf, const RECT& rect, int nBitsPerPixel, const char* destination,
                    int m_bIsGrayscale) {
    // CreateMappedBmp resolves 0 by the same rule. The two must agree, or the drawing would be
    // chosen for another depth than the one written.
    const int bits = nBitsPerPixel ? nBitsPerPixel : 24;
    return orvella::raster::CreateMappedBmp(hemf, rect, nBitsPerPixel, destination, m_bIsGrayscale,
                                            orvella::raster::DrawingFor(bits));
}
