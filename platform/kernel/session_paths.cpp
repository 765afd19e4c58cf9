/*
 * Builds the file path for a named session object: the name is escaped and checked first, then the
 * folder is created, so a bad name creates nothing.
 */
#include "platform/kernel/session_paths.h"

#include "platform/kernel/hex.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"

#include <climits>
#include <cstdint>

namespace orvella {
namespace {

bool NotPlain(std::uint8_t c) {
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             c == '_' || c == '-');
}

} // namespace

std::string SessionFilePath(const char* kind, const std::string& name) {
    std::string file;
    AppendPercentEscaped(file, name, NotPlain);
    // The limit applies after escaping, where one byte can become three: 100 spaces make 300
    // characters, above the Linux limit of 255.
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
