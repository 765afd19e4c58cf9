// This process's socket in the session folder, and the thread that takes the
// requests of other processes for this process's windows. It runs while the
// process has windows.
#pragma once

#include "platform/kernel/unique_fd.h"

#include <cstdint>
#include <string>

namespace orvella::user {

// Starts the endpoint in folder `dir` unless it runs; its id, or 0 with the
// last error set.
std::uint64_t StartEndpoint(const std::string& dir);
// Stops the thread and removes the socket. Requests already handed to a
// window thread still get their replies.
void StopEndpoint();

// A connection to endpoint `id`, checked to belong to this user. Empty with
// the last error set: ERROR_INVALID_WINDOW_HANDLE when its process is gone
// (its socket is then removed), ERROR_ACCESS_DENIED for another user's.
UniqueFd ConnectEndpoint(std::uint64_t id);

} // namespace orvella::user
