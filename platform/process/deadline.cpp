/*
 * Fixes the end time once, on the steady clock, so that a wait taken up again after an
 * interruption gets only the time that is left.
 */
#include "platform/process/deadline.h"

#include <climits>

namespace orvella {

Deadline::Deadline(DWORD ms)
    : m_infinite(ms == 0xFFFFFFFF),
      m_when(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}

int Deadline::PollTimeout() const {
    if (m_infinite)
        return -1;
    // Rounded up, so that 0.4 ms left gives 1 and not 0, which would mean passed.
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(m_when - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return 0;
    return left.count() > INT_MAX ? INT_MAX : static_cast<int>(left.count());
}

} // namespace orvella
