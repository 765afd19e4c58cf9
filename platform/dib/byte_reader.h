// Little-endian fields from file bytes, at any alignment.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>

namespace orvella::dib {

inline WORD ReadWord(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

inline DWORD ReadDword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

inline LONG ReadLong(const BYTE* p) {
    return static_cast<LONG>(ReadDword(p));
}

} // namespace orvella::dib
