#include "platform/kernel/session_paths.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"

#include <climits>

namespace orvella {
namespace {

bool Plain(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

} // namespace

std::string SessionFilePath(const char* kind, const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string file;
    for (unsigned char c : name) {
        if (Plain(c)) {
            file += static_cast<char>(c);
            continue;
        }
        file += '%';
        file += kHex[c >> 4];
        file += kHex[c & 0xF];
    }
    if (file.empty() || file.size() > NAME_MAX) {
        SetLastError(file.empty() ? ERROR_INVALID_NAME : ERROR_FILENAME_EXCED_RANGE);
        return {};
    }
    std::string session = SessionDir();
    std::string folder = session + "/" + kind;
    if (session.empty() || !MakeDirectories(folder, true)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    return folder + "/" + file;
}

} // namespace orvella
