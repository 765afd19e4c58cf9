// File mappings: a file, or shared memory, seen as bytes in memory.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <utility>

using SIZE_T = std::size_t;

inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;

inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0xF001F;

// MapViewOfFile offsets are multiples of this, as on Windows.
inline constexpr DWORD kAllocationGranularity = 65536;

// file: a handle from CreateFileA (PAGE_READONLY needs read access,
// PAGE_READWRITE read and write). Size 0 means the file's size (an empty file
// gives ERROR_FILE_INVALID); a larger size extends a read-write file. Such a
// mapping keeps working after the file handle is closed. A file mapping
// with a name gives ERROR_NOT_SUPPORTED.
// file INVALID_HANDLE_VALUE: zeroed shared memory of the size given (not 0).
// With a name it is shared with every process of the user: it exists while
// some handle holds it, and creating it while it exists returns a handle to
// it with ERROR_ALREADY_EXISTS (its size stays as first made).
HANDLE CreateFileMappingA(HANDLE file, LPVOID securityAttributes, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR name);

// A named mapping with FILE_MAP_* access; NULL with ERROR_FILE_NOT_FOUND
// when no handle holds one of that name. inherit is ignored.
HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL inherit, LPCSTR name);

// bytes 0 maps to the end of the mapping. The offset must be a multiple of
// kAllocationGranularity (else ERROR_MAPPED_ALIGNMENT); a range past the
// end, or access the handle does not grant, gives ERROR_ACCESS_DENIED. A
// view stays valid after the mapping handle is closed.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T bytes);
// ERROR_INVALID_ADDRESS for an address MapViewOfFile did not return.
BOOL UnmapViewOfFile(LPCVOID baseAddress);

namespace orvella {

// Mapped bytes of a mapping, released when the object goes away.
class MappedRange {
  public:
    MappedRange() = default;
    MappedRange(void* base, std::size_t length, std::size_t skip, std::size_t size)
        : m_base(base), m_length(length), m_data(static_cast<std::byte*>(base) + skip),
          m_size(size) {}
    MappedRange(const MappedRange&) = delete;
    MappedRange& operator=(const MappedRange&) = delete;
    MappedRange(MappedRange&& other) noexcept { swap(other); }
    MappedRange& operator=(MappedRange&& other) noexcept {
        MappedRange gone(std::move(*this));
        swap(other);
        return *this;
    }
    ~MappedRange();

    std::byte* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    explicit operator bool() const { return m_data != nullptr; }

  private:
    void swap(MappedRange& other) noexcept;

    void* m_base = nullptr;
    std::size_t m_length = 0;
    std::byte* m_data = nullptr;
    std::size_t m_size = 0;
};

// Maps [offset, offset + bytes) of a mapping handle, offset at any byte (a
// DIB section in a mapping starts wherever its pixels are); bytes 0 maps to
// the end. An empty MappedRange with the last error set on failure, with
// the errors of MapViewOfFile.
MappedRange MapMappingRange(HANDLE mapping, std::uint64_t offset, std::size_t bytes, bool write);

} // namespace orvella
