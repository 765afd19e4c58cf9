// The framework's print-setup dialog: paper and orientation of a printer.
#pragma once

#include "platform/base/wintypes.h"

class QPrinter;

// Owned by the main window; TRUE when the user chose OK (never without a
// display).
BOOL DoPrintSetupDialog(QPrinter& printer);
