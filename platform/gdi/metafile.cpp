/*
 * Holds enhanced metafiles in memory behind handles. Opening a file, taking bytes from memory and
 * copying all end in AdoptEnhMetaFileBytes, which checks the header, trims the data, scans the
 * records once and registers the object. The calls that take a handle look it up through
 * FindEnhMetaFile first and give up when it finds nothing. The file helpers loop over partial
 * reads and writes and report system failures through the last error.
 */
#include "platform/gdi/metafile.h"

#include "platform/dib/rop.h"
#include "platform/gdi/emf_decoder.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/kernel/last_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvella::gdi {
namespace {

// Metafile bytes above this are refused rather than read into memory.
constexpr off_t kMaxFileBytes = off_t(1) << 31;

// Reads as many bytes as fstat reported: growth after that is ignored, and a file that ends sooner
// is a failure. On failure out may be partly filled, so it counts only when the result is true.
bool ReadWholeFile(const char* path, std::vector<BYTE>& out) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno();
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        SetLastErrorFromErrno();
    else if (!S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        // fstat succeeded here, so errno says nothing and the error is chosen by hand. Pipes and
        // devices are refused along with oversized files, as they have no fixed length to read.
        SetLastError(S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : ERROR_INVALID_DATA);
        ok = false;
    }
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        // One read may deliver less than asked, so each continues at done. An empty file skips the
        // loop and is left to the header check.
        while (ok && done < out.size()) {
            ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                SetLastErrorFromErrno();
                ok = false;
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
    }
    ::close(fd);
    return ok;
}

// Raster operations a vector device draws as they are: copies, pattern
// fills, black, white and nothing. Any other is worked out on pixels.
bool DrawnAsIs(DWORD rop) {
    // The index is a truth table over pattern 0xF0, source 0xCC and destination 0xAA. 0x5A, for
    // example, is pattern XOR destination and so depends on pixels already there.
    BYTE index = dib::RopIndex(rop);
    return index == 0xCC || index == 0xF0 || index == 0x00 || index == 0xFF || index == 0xAA;
}

bool NeedsPixels(const std::vector<BYTE>& bytes) {
    bool needs = false;
    emf::WalkRecords(emf::Bytes(bytes.data(), bytes.size()), [&](const emf::Record& r) {
        switch (r.Type()) {
        case EMR_SETROP2: {
            EMRDWORD_ rec;
            // A record whose fixed part cannot be read counts as needing no pixels; the cases
            // below do the same.
            needs = r.Fixed(rec) && rec.value != static_cast<DWORD>(R2_COPYPEN);
            break;
        }
        case EMR_BITBLT:
        case EMR_STRETCHBLT: {
            EMRBITBLT rec;
            needs = r.Fixed(rec) && !DrawnAsIs(rec.dwRop);
            break;
        }
        case EMR_MASKBLT: {
            // A mask picks between two operations pixel by pixel.
            EMRMASKBLT rec;
            needs = r.Fixed(rec) && (rec.cbBmiMask != 0 || !DrawnAsIs(rec.blt.dwRop));
            break;
        }
        case EMR_STRETCHDIBITS: {
            EMRSTRETCHDIBITS rec;
            needs = r.Fixed(rec) && !DrawnAsIs(rec.dwRop);
            break;
        }
        case EMR_EXTFLOODFILL: // spreads over the pixels already drawn
        case EMR_INVERTRGN:
            needs = true;
            break;
        default:
            break;
        }
        // False ends the walk at the first hit. Each case assigns needs anew, so going on could
        // let a later plain copy overwrite a true.
        return !needs;
    });
    return needs;
}

} // namespace

// Opening empties an existing file at once, so after a failed write the path may hold only part of
// the bytes.
bool WriteBytesToFile(const char* path, const std::vector<BYTE>& bytes) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetLastErrorFromErrno();
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            SetLastErrorFromErrno();
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // close can report a write error that came late. An earlier failure keeps its own error code.
    if (::close(fd) != 0 && ok) {
        SetLastErrorFromErrno();
        ok = false;
    }
    return ok;
}

// DeleteObject goes by this type to refuse metafile handles, which have their own delete call.
DWORD EnhMetaFile::ObjectType() const {
    return OBJ_ENHMETAFILE;
}

// With 1000 bytes announced and 1200 given, the last 200 are dropped; with only 800 given, all are
// kept. An announced length smaller than the header record itself is not used for trimming.
HENHMETAFILE AdoptEnhMetaFileBytes(std::vector<BYTE> bytes) {
    auto file = std::make_shared<EnhMetaFile>();
    if (!emf::ReadHeader(emf::Bytes(bytes.data(), bytes.size()), file->header)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // Trailing bytes past the announced length are not the metafile's; a
    // file shorter than announced is kept and played as far as it goes.
    if (file->header.nBytes >= file->header.nSize && file->header.nBytes < bytes.size())
        bytes.resize(file->header.nBytes);
    file->bytes = std::move(bytes);
    // Scanned after the trimming, so trailing bytes cannot influence the result.
    file->needsPixels = NeedsPixels(file->bytes);
    return static_cast<HENHMETAFILE>(AddObject(std::move(file)));
}

std::shared_ptr<EnhMetaFile> FindEnhMetaFile(HENHMETAFILE hemf) {
    return Find<EnhMetaFile>(hemf);
}

} // namespace orvella::gdi

using orvella::gdi::FindEnhMetaFile;

HENHMETAFILE GetEnhMetaFileA(LPCSTR fileName) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<BYTE> bytes;
    if (!orvella::gdi::ReadWholeFile(fileName, bytes))
        return nullptr;
    return orvella::gdi::AdoptEnhMetaFileBytes(std::move(bytes));
}

// Size 0 passes with or without data and becomes an empty vector, which leaves the refusal to the
// header check.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
    if (!data && size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return orvella::gdi::AdoptEnhMetaFileBytes(size ? std::vector<BYTE>(data, data + size)
                                                    : std::vector<BYTE>());
}

UINT GetEnhMetaFileBits(HENHMETAFILE hemf, UINT size, LPBYTE buffer) {
    auto file = FindEnhMetaFile(hemf);
    if (!file)
        return 0;
    UINT total = static_cast<UINT>(file->bytes.size());
    if (!buffer)
        return total;
    if (size < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, file->bytes.data(), total);
    return total;
}

// The size is the smaller of the file's own header record and the struct, so the copy stays inside
// file->header. A file with an 88-byte header and a size of 200 yields 88 bytes.
UINT GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT size, ENHMETAHEADER* header) {
    auto file = FindEnhMetaFile(hemf);
    if (!file)
        return 0;
    UINT full = std::min<UINT>(file->header.nSize, sizeof(ENHMETAHEADER));
    if (!header)
        return full;
    UINT n = std::min(size, full);
    std::memcpy(header, &file->header, n);
    return n;
}

// The file is written first, and no handle is made if that fails. The new object has its own
// bytes, so either handle can be deleted without affecting the other.
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE hemf, LPCSTR fileName) {
    auto file = FindEnhMetaFile(hemf);
    if (!file)
        return nullptr;
    if (fileName && !orvella::gdi::WriteBytesToFile(fileName, file->bytes))
        return nullptr;
    return orvella::gdi::AdoptEnhMetaFileBytes(file->bytes);
}

// The lookup by type comes first because RemoveObject takes handles of other kinds too.
BOOL DeleteEnhMetaFile(HENHMETAFILE hemf) {
    if (!FindEnhMetaFile(hemf))
        return FALSE;
    return orvella::gdi::RemoveObject(hemf);
}
