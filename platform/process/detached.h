// Starting a program that outlives the caller, as the port monitor starts
// the viewer after a job: nobody waits for it.
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

namespace orvella {

// Starts argv (argv[0] found with FindProgram; never a shell) in a session
// of its own, in folder cwd ("" keeps ours), with standard input from
// /dev/null and our standard output and error. It is reaped in the
// background when it ends, so it never stays a zombie of ours. FALSE with the
// last error when it could not be started.
BOOL StartDetached(const std::vector<std::string>& argv, const std::string& cwd = {});

} // namespace orvella
