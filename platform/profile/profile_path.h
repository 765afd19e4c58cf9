// The file a profile call works on: the one named, else the per-user WIN.INI.
#pragma once

#include "platform/profile/profile.h"

namespace orvella::ini {

inline std::string ProfilePath(LPCSTR file) {
    return file ? std::string(file) : WinIniPath();
}

} // namespace orvella::ini
