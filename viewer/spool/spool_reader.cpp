/*
 * Cuts a spool file into one metafile per page and reads two layout settings from its shadow file.
 * SplitSpoolFile takes the first page's opening bytes as a pattern, gets the whole file into
 * memory, finds the page starts and writes the stretch from each start to the next. The spool file
 * is deleted last, when the pages have been copied out. Failed file calls leave their cause in the
 * last error, which the messages print.
 */
#include "viewer/spool/spool_reader.h"

#include "platform/kernel/file_io.h"
#include "platform/kernel/file_mapping.h"
#include "platform/kernel/file_ops.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/path_split.h"
#include "platform/user/message_box.h"
#include "viewer/spool/page_search.h"
#include "viewer/spool/spool_message.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr DWORD kSpoolVersion = 0x00010000;
constexpr DWORD kMetafileData = 12;

// The owner calls this only for a file that did open, so a null pointer never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenFile(const std::string& path, const char* mode) {
    File f(std::fopen(path.c_str(), mode));
    // Translated at once, so callers can print GetLastError() whether a C library or a system call
    // failed.
    if (!f)
        SetLastError(ErrorFromErrno(errno));
    return f;
}

// The file's length, read from its end; the position goes back to the start.
long FileLength(std::FILE* f) {
    std::fseek(f, 0, SEEK_END);
    // ftell gives -1 on failure; both callers take a length of 0 or less as nothing to read.
    long length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return length;
}

bool ReadDword(std::FILE* f, DWORD& v) {
    if (std::fread(&v, sizeof v, 1, f) == 1)
        return true;
    SetLastError(ERROR_HANDLE_EOF);
    return false;
}

// The first page's header bytes that every page starts with.
bool ReadPagePattern(const std::string& path, BYTE (&pattern)[kPagePatternBytes]) {
    File f = OpenFile(path, "rb");
    if (!f)
        return false;
    DWORD version = 0, headerSize = 0, type = 0, size = 0;
    if (!ReadDword(f.get(), version) || !ReadDword(f.get(), headerSize))
        return false;
    // The header size is the offset of the first record, whose type and size come before the page
    // itself. With a header of 64 bytes the type is at 64, the size at 68 and the pattern at 72 to
    // 77.
    if (version != kSpoolVersion || std::fseek(f.get(), headerSize, SEEK_SET) != 0 ||
        !ReadDword(f.get(), type) || !ReadDword(f.get(), size) || type != kMetafileData ||
        size == 0) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    if (std::fread(pattern, 1, sizeof pattern, f.get()) != sizeof pattern) {
        SetLastError(ERROR_HANDLE_EOF);
        return false;
    }
    return true;
}

// The whole spool file in memory: mapped when possible, else read.
class SpoolBytes {
  public:
    // The view goes before the mapping it belongs to. Only one of the two ways of loading fills
    // m_data, and freeing a null buffer does nothing.
    ~SpoolBytes() {
        if (m_view)
            UnmapViewOfFile(m_view);
        if (m_mapping)
            CloseHandle(m_mapping);
        std::free(m_buffer);
    }
    // Fails without a message, because the caller then tries Read, which reports its own failures.
    bool Map(const std::string& path) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD high = 0;
        DWORD low = GetFileSize(file, &high);
        std::uint64_t size = (static_cast<std::uint64_t>(high) << 32) | low;
        // INVALID_FILE_SIZE can also be the low half of a real size, so the last error decides. An
        // empty file cannot be mapped.
        if ((low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) || size == 0) {
            CloseHandle(file);
            return false;
        }
        m_mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        // The mapping keeps the file's contents reachable without this handle.
        CloseHandle(file);
        if (!m_mapping)
            return false;
        m_view = MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0);
        // The mapping is left to the destructor; m_data is still null, so Read can take over.
        if (!m_view)
            return false;
        m_data = static_cast<const BYTE*>(m_view);
        m_size = static_cast<size_t>(size);
        return true;
    }
    // 0 pages and a message when it fails; an empty file fails silently.
    bool Read(const std::string& path) {
        File f = OpenFile(path, "rb");
        if (!f) {
            ShowSpoolMessage("Can't open '%s' file, GetLastError() = %d", path.c_str(),
                             static_cast<int>(GetLastError()));
            return false;
        }
        long length = FileLength(f.get());
        if (length <= 0)
            return false;
        m_buffer = static_cast<BYTE*>(std::malloc(static_cast<size_t>(length)));
        if (!m_buffer) {
            SpoolMessageBox("Can not malloc memory.", "Error", MB_OK);
            return false;
        }
        // The size is what was really read, so a file that has shrunk since it was measured
        // exposes no unfilled bytes.
        m_size = std::fread(m_buffer, 1, static_cast<size_t>(length), f.get());
        m_data = m_buffer;
        return true;
    }
    const BYTE* data() const { return m_data; }
    size_t size() const { return m_size; }

  private:
    HANDLE m_mapping = nullptr;
    LPVOID m_view = nullptr;
    BYTE* m_buffer = nullptr;
    const BYTE* m_data = nullptr;
    size_t m_size = 0;
};

// A page that cannot be written whole leaves no file: cut off (a full disk
// shows only when the file is closed), it would load as a damaged page.
void WritePage(const std::string& path, const BYTE* bytes, size_t size) {
    File f = OpenFile(path, "wb");
    if (f) {
        // The first error is the one kept: a failing close sets it only when the write went well.
        int error = std::fwrite(bytes, 1, size, f.get()) != size ? errno : 0;
        // Closed here, not by the owner: the close is where a full disk shows.
        if (std::fclose(f.release()) != 0 && error == 0)
            error = errno;
        if (error == 0)
            return;
        std::remove(path.c_str());
        // Set from the saved value, since removing the file may have changed errno.
        SetLastError(ErrorFromErrno(error));
    }
    ShowSpoolMessage("Can't write to '%s' file, GetLastError() = %d", path.c_str(),
                     static_cast<int>(GetLastError()));
}

} // namespace

// Only the last extension is dropped: "a.b.spl" gives "a.b".
std::string FileStem(const std::string& path) {
    char stem[_MAX_FNAME];
    _splitpath(path.c_str(), nullptr, nullptr, stem, nullptr);
    return stem;
}

int SplitSpoolFile(const std::string& spoolFile, const std::string& folder,
                   std::vector<std::string>& pageFiles) {
    if (spoolFile.empty() || folder.empty())
        return 0;
    BYTE pattern[kPagePatternBytes];
    if (!ReadPagePattern(spoolFile, pattern)) {
        ShowSpoolMessage("Can't open '%s' file, GetLastError() = %d", spoolFile.c_str(),
                         static_cast<int>(GetLastError()));
        return 0;
    }
    SpoolBytes bytes;
    if (!bytes.Map(spoolFile) && !bytes.Read(spoolFile))
        return 0;
    const std::vector<size_t> starts = FindPageStarts(bytes.data(), bytes.size(), pattern);
    const std::string stem = FileStem(spoolFile);
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    // A page runs to the next start, the last one to the end of the file: starts 72 and 5000 in
    // 9000 bytes give pages of 4928 and 4000 bytes. Bytes lying between two pages stay at the tail
    // of the earlier one.
    for (size_t k = 0; k < starts.size(); ++k) {
        char name[_MAX_FNAME + 16];
        // Stem "00012" and page 0 give "000120000.emf". IsSpoolFileLoaded relies on the name
        // beginning with the stem.
        std::snprintf(name, sizeof name, "%s%04d.emf", stem.c_str(), static_cast<int>(k));
        const std::string path = base + name;
        pageFiles.push_back(path);
        size_t end = k + 1 < starts.size() ? starts[k + 1] : bytes.size();
        WritePage(path, bytes.data() + starts[k], end - starts[k]);
    }
    DeleteFileA(spoolFile.c_str());
    // Counts the starts found, as pageFiles does, so a page whose file could not be written is
    // included.
    return static_cast<int>(starts.size());
}

std::string ShadowFilePath(const std::string& spoolFile) {
    char dir[_MAX_DIR], stem[_MAX_FNAME];
    _splitpath(spoolFile.c_str(), nullptr, dir, stem, nullptr);
    // The folder part already ends in its slash, so nothing is put between it and the stem.
    return std::string(dir) + stem + ".SHD";
}

BOOL ReadShadowFile(const std::string& spoolFile, int* reverseOrder, int* pagesPerSheet) {
    File f = OpenFile(ShadowFilePath(spoolFile), "rb");
    if (!f)
        return FALSE;
    long length = FileLength(f.get());
    if (length <= 0)
        return FALSE;
    std::unique_ptr<BYTE, decltype(&std::free)> buffer(
        static_cast<BYTE*>(std::calloc(static_cast<size_t>(length), 1)), &std::free);
    if (!buffer)
        return FALSE;
    size_t read = std::fread(buffer.get(), 1, static_cast<size_t>(length), f.get());
    f.reset();
    // The byte at 364 is read below, so at least 365 bytes are needed. The outputs are set only
    // after this last check.
    if (read != static_cast<size_t>(length) || length <= 364)
        return FALSE;
    constexpr int kCounts[] = {1, 2, 4, 6, 9, 16};
    // Code 3 gives 6 pages per sheet and code 5 gives 16; from 6 on the code lies past the table
    // and gives 0.
    const BYTE code = buffer.get()[364];
    *reverseOrder = buffer.get()[360] == 1 ? 1 : 0;
    *pagesPerSheet = code < std::size(kCounts) ? kCounts[code] : 0;
    return TRUE;
}
