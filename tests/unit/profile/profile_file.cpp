/*
 * Writes, removes and reads a test's INI file, using nullopt to keep a missing file apart from an
 * empty one.
 */
#include "tests/unit/profile/profile_file.h"

#include <unistd.h>

namespace orvella::test {

void ProfileFile::Put(const std::optional<std::string>& text) const {
    if (text)
        WriteFile(path, *text);
    else
        unlink(path.c_str());
}

std::optional<std::string> ProfileFile::Text() const {
    if (access(path.c_str(), F_OK) != 0)
        return std::nullopt;
    return ReadFile(path);
}

} // namespace orvella::test
