#include "viewer/spool/page_search.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr BYTE kSignature[4] = {' ', 'E', 'M', 'F'};
constexpr std::size_t kSignatureAt = 40;
constexpr std::size_t kHeaderBytes = 44;
constexpr BYTE kHeaderType[4] = {1, 0, 0, 0}; // EMR_HEADER

// The first " EMF" at or after at whose 4 bytes end by end, or nullptr.
// Sixteen positions at a time: where the signature's first and last bytes
// both match, the whole signature is compared.
const BYTE* FindSignature(const BYTE* at, const BYTE* end) {
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(static_cast<char>(kSignature[0]));
    const __m128i last = _mm_set1_epi8(static_cast<char>(kSignature[3]));
    for (; end - at >= 16 + 3; at += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 3));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        for (; mask; mask &= mask - 1) {
            const BYTE* candidate = at + __builtin_ctz(mask);
            if (std::memcmp(candidate + 1, kSignature + 1, 2) == 0)
                return candidate;
        }
    }
#endif
    const void* hit = memmem(at, static_cast<std::size_t>(end - at), kSignature, sizeof kSignature);
    return static_cast<const BYTE*>(hit);
}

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
        const BYTE* signature = FindSignature(at, end);
        if (!signature)
            break;
        const BYTE* start = signature - kSignatureAt;
        if (std::memcmp(start, pattern, kPagePatternBytes) == 0 &&
            std::memcmp(start, kHeaderType, sizeof kHeaderType) == 0)
            starts.push_back(static_cast<std::size_t>(start - data));
        at = signature + 1;
    }
    return starts;
}
