// Enhanced-metafile handles: open, copy, inspect and delete. Playback is in
// playback.h, recording in recorder.h.
#pragma once

#include "platform/gdi/emf_records.h"
#include "platform/gdi/gdi_handles.h"

#include <memory>
#include <vector>

HENHMETAFILE GetEnhMetaFileA(LPCSTR fileName);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// With a NULL buffer: the size in bytes; otherwise copies that many bytes
// when size allows, else 0 with ERROR_INSUFFICIENT_BUFFER.
UINT GetEnhMetaFileBits(HENHMETAFILE hemf, UINT size, LPBYTE buffer);
// With a NULL buffer: the header's size; otherwise copies up to size bytes.
UINT GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT size, ENHMETAHEADER* header);
// A copy in memory (fileName NULL) or in a file, opened as a new handle.
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE hemf, LPCSTR fileName);
BOOL DeleteEnhMetaFile(HENHMETAFILE hemf);

namespace orvella::gdi {

// A metafile in memory, parsed once: its header is valid and the bytes hold
// at least the header record.
class EnhMetaFile : public GdiObject {
  public:
    DWORD ObjectType() const override;
    std::vector<BYTE> bytes;
    ENHMETAHEADER header{};
    // Some record has a raster operation other than a plain copy or fill, or
    // a mask: devices without pixels to read need it drawn on pixels first.
    bool needsPixels = false;
};

// Validates and takes the bytes; NULL with ERROR_INVALID_DATA when they are
// not an enhanced metafile.
HENHMETAFILE AdoptEnhMetaFileBytes(std::vector<BYTE> bytes);
std::shared_ptr<EnhMetaFile> FindEnhMetaFile(HENHMETAFILE hemf);
// Writes a whole file, replacing it; FALSE with the last error on failure.
bool WriteBytesToFile(const char* path, const std::vector<BYTE>& bytes);

} // namespace orvella::gdi
