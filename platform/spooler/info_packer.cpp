/*
 * Appends data behind the fixed structures, advancing m_used the same way with or without a
 * buffer, so the counting pass and the writing pass arrive at the same offsets.
 */
#include "platform/spooler/info_packer.h"

#include <cstring>

namespace orvella::spool {

BYTE* InfoPacker::Place(const void* bytes, size_t size, size_t align) {
    // Rounds up to the alignment: 13 with align 8 becomes 16.
    m_used = (m_used + align - 1) / align * align;
    BYTE* at = m_buffer ? m_buffer + m_used : nullptr;
    if (at)
        std::memcpy(at, bytes, size);
    m_used += size;
    return at;
}

LPSTR InfoPacker::String(const std::string& s) {
    return reinterpret_cast<LPSTR>(Place(s.c_str(), s.size() + 1, 1));
}

DEVMODEA* InfoPacker::DevMode(const std::vector<BYTE>& devMode) {
    if (devMode.empty())
        return nullptr;
    return reinterpret_cast<DEVMODEA*>(Place(devMode.data(), devMode.size(), 8));
}

} // namespace orvella::spool
