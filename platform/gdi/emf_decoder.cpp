/*
 * Steps through a metafile by the size stored in each record and hands the visitor a Record that
 * borrows the file's bytes. WalkRecords does not call ReadHeader, so a caller who wants a
 * validated header runs that first. Slice and Array lean on Has for their bounds.
 */
#include "platform/gdi/emf_decoder.h"

#include <algorithm>

namespace orvella::emf {

DWORD Record::Type() const {
    DWORD type = 0;
    std::memcpy(&type, m_data, sizeof type);
    return type;
}

bool Record::Has(std::size_t offset, std::size_t count, std::size_t elemSize) const {
    if (offset > m_size)
        return false;
    std::size_t room = m_size - offset;
    if (elemSize == 0)
        return true;
    // Dividing the room avoids a product that could wrap: with 20 bytes left and 8-byte elements,
    // 2 fit and 3 do not.
    return count <= room / elemSize;
}

Bytes Record::Slice(std::size_t offset, std::size_t length) const {
    if (!Has(offset, length, 1))
        return {};
    return Bytes(m_data + offset, length);
}

// On false, header may already hold bytes copied from the file.
bool ReadHeader(Bytes file, ENHMETAHEADER& header) {
    if (file.size() < ENHMETAHEADER_MIN_SIZE)
        return false;
    header = {};
    std::memcpy(&header, file.data(), std::min<std::size_t>(sizeof header, file.size()));
    if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE)
        return false;
    if (header.nSize < ENHMETAHEADER_MIN_SIZE || header.nSize > file.size())
        return false;
    // Fields the record itself does not hold are not the header's.
    if (header.nSize < sizeof header)
        std::memset(reinterpret_cast<BYTE*>(&header) + header.nSize, 0,
                    sizeof header - header.nSize);
    return true;
}

WalkEnd WalkRecords(Bytes file, const std::function<bool(const Record&)>& visit) {
    std::size_t offset = 0;
    while (offset < file.size()) {
        std::size_t room = file.size() - offset;
        if (room < sizeof(EMR))
            return WalkEnd::Truncated;
        EMR emr;
        std::memcpy(&emr, file.data() + offset, sizeof emr);
        // A size of 0 would keep the loop on the same record for good.
        if (emr.nSize < sizeof(EMR) || emr.nSize % 4 != 0)
            return WalkEnd::Malformed;
        if (emr.nSize > room)
            return WalkEnd::Truncated;
        Record record(file.data() + offset, emr.nSize);
        if (!visit(record))
            return WalkEnd::Stopped;
        // Tested after the visit, so the visitor sees the EMR_EOF record too.
        if (emr.iType == EMR_EOF)
            return WalkEnd::EndOfFile;
        offset += emr.nSize;
    }
    return WalkEnd::Truncated;
}

} // namespace orvella::emf
