// The framework's print-setup dialog: which printer, its paper and the
// orientation.
#pragma once

#include "platform/base/wintypes.h"

class QPrinter;

// Owned by the main window; TRUE when the user chose OK (never without a
// display).
BOOL DoPrintSetupDialog(QPrinter& printer);
