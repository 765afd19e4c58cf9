// Rewriting INI files in place, as the private-profile writers do.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvella::ini {

// Replaces a file's text with edit(current text), where a missing file reads
// as empty, locked and atomically as RewriteFileLocked does, with the lock
// in "<file>.lock". A symbolic link stays a link: the file it names is
// rewritten. A change that leaves the text as it is writes nothing and takes
// no lock.
bool RewriteTextFile(const std::string& path,
                     const std::function<std::string(std::string_view)>& edit);

} // namespace orvella::ini
