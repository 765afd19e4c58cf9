// The virtual printer's device settings as a device-mode copy and a
// device-names block, from which a reference context for it is made.
#pragma once

#include "platform/base/wintypes.h"

#include <vector>

// The header of a device-names block; each offset counts characters from
// the block's start to a zero-terminated name.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
static_assert(sizeof(DEVNAMES) == 8);

// Fills devMode with the printer's device mode (156 bytes and its driver's
// extra bytes) and devNames with its driver, printer and port names. FALSE
// when the printer does not open (after a message) or cannot be read.
BOOL GetPrinterDevice(const char* printerName, std::vector<BYTE>& devMode,
                      std::vector<BYTE>& devNames);

// A context for the printer at the given resolution; each is set in the
// device mode only when it differs from the printer's by more than 50. NULL
// when the printer gives none.
HDC CreatePrinterReference(const char* printerName, int dpiX, int dpiY);
