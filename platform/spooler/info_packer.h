// Packing spooler structures into a caller's buffer as Windows does: the
// array of fixed-size structures first, the strings and device modes they
// point to behind it. Two passes over the same fill function: one counts the
// bytes, the second, when they fit, writes them.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/devmode.h"
#include "platform/kernel/last_error.h"

#include <string>
#include <vector>

namespace orvella::spool {

class InfoPacker {
  public:
    // buffer NULL counts only.
    InfoPacker(LPBYTE buffer, size_t fixedBytes) : m_buffer(buffer), m_used(fixedBytes) {}

    LPSTR String(const std::string& s);
    // NULL for an empty device mode.
    DEVMODEA* DevMode(const std::vector<BYTE>& devMode);
    size_t used() const { return m_used; }

  private:
    BYTE* Place(const void* bytes, size_t size, size_t align);

    LPBYTE m_buffer;
    size_t m_used;
};

// Fills one Info per record with fill(Info&, const Record&, InfoPacker&).
template <class Info, class Record, class Fill>
BOOL PackInfos(const std::vector<const Record*>& records, Fill fill, LPBYTE buffer, DWORD size,
               LPDWORD needed, LPDWORD returned) {
    if (!needed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const size_t fixed = sizeof(Info) * records.size();
    InfoPacker counter(nullptr, fixed);
    for (const Record* record : records) {
        Info scratch{};
        fill(scratch, *record, counter);
    }
    *needed = static_cast<DWORD>(counter.used());
    if (returned)
        *returned = 0;
    if (records.empty())
        return TRUE; // nothing to write, so no buffer is needed
    if (!buffer || size < counter.used()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    InfoPacker writer(buffer, fixed);
    Info* infos = reinterpret_cast<Info*>(buffer);
    for (size_t i = 0; i < records.size(); ++i) {
        infos[i] = Info{};
        fill(infos[i], *records[i], writer);
    }
    if (returned)
        *returned = static_cast<DWORD>(records.size());
    return TRUE;
}

} // namespace orvella::spool
