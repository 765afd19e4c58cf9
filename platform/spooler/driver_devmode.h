// The printer driver's own part of the device mode: dmDriverExtra bytes
// behind the 156 public ones. Its page order and pages-per-sheet settings
// sit where the shadow file puts them at bytes 360 and 364 (the device mode
// starts there at 64 with a 220-byte wide public part). Bytes not named
// here are zero, so a zero-filled private part means the defaults.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/devmode.h"

#include <cstddef>
#include <vector>

namespace orvella::spool {

inline constexpr WORD kDriverExtraBytes = 708;
inline constexpr WORD kDriverVersion = 0x0502;
inline constexpr WORD kDevModeSpecVersion = 0x0401;
inline constexpr std::size_t kPageOrderOffset = 76;     // DWORD: 1 = back to front
inline constexpr std::size_t kPagesPerSheetOffset = 80; // DWORD: code 0..5

inline constexpr int kPagesPerSheetCounts[] = {1, 2, 4, 6, 9, 16};

// The code of a pages-per-sheet count, or -1 when the driver has none for it.
int PagesPerSheetCode(int pages);

struct DriverLayout {
    bool reverse = false;
    int pagesPerSheetCode = 0;
};

// The settings of a whole device mode (public part and driver part); the
// defaults when it has no driver part of the driver's size.
DriverLayout ReadDriverLayout(const std::vector<BYTE>& devMode);
// Writes them; false when devMode has no driver part of the driver's size.
bool WriteDriverLayout(std::vector<BYTE>& devMode, const DriverLayout& layout);

} // namespace orvella::spool
