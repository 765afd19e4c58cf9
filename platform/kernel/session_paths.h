// Where named objects of one kind live in the session folder.
#pragma once

#include <string>

namespace orvella {

// SessionDir()/kind/name, the folder made with mode 0700. Bytes of name
// other than letters, digits, "_" and "-" are written as %XX, so no name can
// leave the folder. "" with the last error set when there is no session
// folder or the name is too long for a file name.
std::string SessionFilePath(const char* kind, const std::string& name);

} // namespace orvella
