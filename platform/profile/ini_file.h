// Reading and atomically replacing INI files.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvella::ini {

// Reads a whole regular file. On failure the last error is set
// (ERROR_FILE_NOT_FOUND when there is no such file).
bool ReadTextFile(const std::string& path, std::string& text);

// Replaces a file's text with edit(current text), where a missing file reads
// as empty. Writers take an exclusive lock on "<file>.lock" (the file itself
// is replaced, so a lock on it would not hold across writers), write a
// temporary file in the same folder with the file's mode and rename it over
// the file. A change that leaves the text as it is writes nothing and takes
// no lock.
bool RewriteTextFile(const std::string& path,
                     const std::function<std::string(std::string_view)>& edit);

} // namespace orvella::ini
