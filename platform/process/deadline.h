// Time left until a deadline given in Windows milliseconds, for poll-style waits.
#pragma once

#include "platform/base/wintypes.h"

#include <chrono>

namespace orvella {

class Deadline {
  public:
    // INFINITE (0xFFFFFFFF) never passes.
    explicit Deadline(DWORD ms);
    bool infinite() const { return m_infinite; }
    // Milliseconds left for poll(): -1 when infinite, 0 once passed, at most INT_MAX.
    int PollTimeout() const;
    bool Passed() const { return !m_infinite && PollTimeout() == 0; }
    std::chrono::steady_clock::time_point when() const { return m_when; }

  private:
    bool m_infinite;
    std::chrono::steady_clock::time_point m_when;
};

} // namespace orvella
