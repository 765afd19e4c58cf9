#include "platform/process/detached.h"

#include "platform/process/spawn.h"

namespace orvella {

BOOL StartDetached(const std::vector<std::string>& argv, const std::string& cwd) {
    SpawnRequest request;
    request.argv = argv;
    request.cwd = cwd;
    request.newSession = true;
    request.stdFds[0] = SpawnRequest::kNullDevice;
    // Dropping the child hands it to a background reaper.
    return Spawn(request) ? TRUE : FALSE;
}

} // namespace orvella
