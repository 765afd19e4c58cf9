/*
 * Maps parts of a file-mapping object into memory and keeps track of the views handed out as bare
 * addresses. MapMappingRange checks rights and bounds, calls mmap and returns a MappedRange that
 * owns the memory. MapViewOfFile moves that owner into a table shared by all threads, keyed by the
 * address the caller receives, and UnmapViewOfFile takes it out again, which ends the mapping.
 */
#include "platform/kernel/file_mapping.h"
#include "platform/kernel/handles.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/mapping_object.h"

#include <map>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace orvella {
namespace {

struct ViewTable {
    std::mutex lock;
    std::map<const void*, MappedRange> views;
};

ViewTable& Views() {
    static ViewTable* table = new ViewTable; // views may outlive static destructors
    return *table;
}

// Write access alone also permits reading, so a mapping opened with just FILE_MAP_WRITE can still
// give a read view.
bool Grants(DWORD access, bool write) {
    return write ? (access & FILE_MAP_WRITE) != 0
                 : (access & (FILE_MAP_READ | FILE_MAP_WRITE)) != 0;
}

} // namespace

MappedRange::~MappedRange() {
    // m_base is the page-aligned start that mmap returned, not the address the user sees, and
    // m_length includes the skipped bytes before the data.
    if (m_base)
        munmap(m_base, m_length);
}

void MappedRange::swap(MappedRange& other) noexcept {
    std::swap(m_base, other.m_base);
    std::swap(m_length, other.m_length);
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
}

MappedRange MapMappingRange(HANDLE mapping, std::uint64_t offset, std::size_t bytes, bool write) {
    auto* object = LookupHandle<MappingObject>(mapping);
    if (!object)
        return {};
    // The order matters: once offset is known to be below size, the unsigned subtraction cannot
    // wrap. An offset equal to the size is refused, and so is every view of an empty mapping.
    if (!Grants(object->access, write) || offset >= object->size || bytes > object->size - offset) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    // A count of zero means everything from offset to the end.
    std::size_t size = bytes ? bytes : static_cast<std::size_t>(object->size - offset);
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    // mmap accepts only page-aligned offsets, so the mapping starts earlier and the data pointer
    // is moved forward. With 4096-byte pages, offset 5000 gives start 4096 and skip 904.
    std::uint64_t start = offset - offset % page;
    std::size_t skip = static_cast<std::size_t>(offset - start);
    int protection = PROT_READ | (write ? PROT_WRITE : 0);
    void* base = mmap(nullptr, skip + size, protection, MAP_SHARED, object->descriptor(),
                      static_cast<off_t>(start));
    if (base == MAP_FAILED) {
        SetLastErrorFromErrno();
        return {};
    }
    return MappedRange(base, skip + size, skip, size);
}

} // namespace orvella

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T bytes) {
    std::uint64_t offset = (std::uint64_t(fileOffsetHigh) << 32) | fileOffsetLow;
    if (offset % kAllocationGranularity != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    orvella::MappedRange view =
        orvella::MapMappingRange(mapping, offset, bytes, (desiredAccess & FILE_MAP_WRITE) != 0);
    if (!view)
        return nullptr;
    void* address = view.data();
    orvella::ViewTable& table = orvella::Views();
    std::lock_guard<std::mutex> guard(table.lock);
    // The key is the exact address returned, so an address inside the view will not find it later.
    table.views.emplace(address, std::move(view));
    return address;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
    // Declared outside the locked block so that the memory is released after the entry is erased
    // and the lock dropped. Were it unmapped first, another thread could receive the same address
    // while the old entry still held the key, and its emplace would insert nothing.
    orvella::MappedRange doomed;
    {
        orvella::ViewTable& table = orvella::Views();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.views.find(baseAddress);
        if (it == table.views.end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        doomed = std::move(it->second);
        table.views.erase(it);
    }
    return TRUE;
}
