// The messages orvella_window_helper's window answers.
#pragma once

#include "platform/user/window_registry.h"

namespace orvella::test {

// Sleeps 300 ms, then writes the flag file; returns 42.
inline constexpr UINT kSlowMessage = WM_USER + 100;
// Returns wParam + lParam.
inline constexpr UINT kAddMessage = WM_USER + 1;
// Prints "modal" and runs a nested loop, as a modal dialog does, until
// kEndModalMessage arrives; returns 2.
inline constexpr UINT kModalMessage = WM_USER + 2;
// Ends that loop; returns 3.
inline constexpr UINT kEndModalMessage = WM_USER + 3;
// Ends the process inside the handler.
inline constexpr UINT kDieMessage = WM_USER + 4;

} // namespace orvella::test
