#include "viewer/spool/page_search.h"

#include <cstring>

namespace {

constexpr BYTE kSignature[4] = {' ', 'E', 'M', 'F'};
constexpr std::size_t kSignatureAt = 40;
constexpr std::size_t kHeaderBytes = 44;
constexpr BYTE kHeaderType[4] = {1, 0, 0, 0}; // EMR_HEADER

} // namespace

std::vector<std::size_t> FindPageStarts(const BYTE* data, std::size_t size,
                                        const BYTE (&pattern)[kPagePatternBytes]) {
    std::vector<std::size_t> starts;
    if (size < kHeaderBytes + 1)
        return starts;
    // A start i >= 1 has its signature at i + 40 >= 41.
    const BYTE* at = data + 1 + kSignatureAt;
    const BYTE* end = data + size;
    while (static_cast<std::size_t>(end - at) >= sizeof kSignature) {
        const void* hit =
            memmem(at, static_cast<std::size_t>(end - at), kSignature, sizeof kSignature);
        if (!hit)
            break;
        const BYTE* signature = static_cast<const BYTE*>(hit);
        const BYTE* start = signature - kSignatureAt;
        if (std::memcmp(start, pattern, kPagePatternBytes) == 0 &&
            std::memcmp(start, kHeaderType, sizeof kHeaderType) == 0)
            starts.push_back(static_cast<std::size_t>(start - data));
        at = signature + 1;
    }
    return starts;
}
