// Where a program named on a command line is found.
#pragma once

#include <string>

namespace orvella {

// The path made absolute against the current folder ("" when that is unknown).
std::string AbsolutePath(const std::string& path);

// A name with a "/" is taken as it stands (made absolute against the current
// folder). A bare name is looked for beside the running program, then in the
// folders of PATH; the current folder is not searched, so a file planted
// there is never started by accident. Returns "" with ERROR_FILE_NOT_FOUND
// when no executable file of that name is found.
std::string FindProgram(const std::string& name);

} // namespace orvella
