// Walks the records of an enhanced metafile held in memory. It knows nothing
// of drawing: it checks every size, offset and count against the bytes that
// are there before anything reads them.
#pragma once

#include "platform/gdi/emf_records.h"

#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace orvella::emf {

using Bytes = std::span<const BYTE>;

// One record as it lies in the file.
class Record {
  public:
    Record(const BYTE* data, DWORD size) : m_data(data), m_size(size) {}

    DWORD Type() const;
    DWORD Size() const { return m_size; }
    const BYTE* Data() const { return m_data; }

    // True when count elements of elemSize bytes at offset lie inside the
    // record (overflow-safe).
    bool Has(std::size_t offset, std::size_t count, std::size_t elemSize) const;

    // Copies the record's fixed part; false when the record is shorter.
    template <class T> bool Fixed(T& out) const {
        if (m_size < sizeof(T))
            return false;
        std::memcpy(&out, m_data, sizeof(T));
        return true;
    }
    // Copies count elements at offset; false when they do not fit.
    template <class T>
    bool Array(std::size_t offset, std::size_t count, std::vector<T>& out) const {
        if (!Has(offset, count, sizeof(T)))
            return false;
        out.resize(count);
        if (count)
            std::memcpy(out.data(), m_data + offset, count * sizeof(T));
        return true;
    }
    // A byte range of the record, or an empty span when it does not fit.
    Bytes Slice(std::size_t offset, std::size_t length) const;

  private:
    const BYTE* m_data;
    DWORD m_size;
};

// Validates the header record: type, signature, a size that the bytes hold.
bool ReadHeader(Bytes file, ENHMETAHEADER& header);

enum class WalkEnd {
    EndOfFile, // an EMR_EOF record was reached
    Stopped,   // the visitor asked to stop
    Truncated, // the bytes ended without EMR_EOF
    Malformed, // a record's size is impossible
};

// Visits each record from the header on. The visitor returns false to stop.
WalkEnd WalkRecords(Bytes file, const std::function<bool(const Record&)>& visit);

} // namespace orvella::emf
