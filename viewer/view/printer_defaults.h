// The application's default-printer settings: which printer, its paper and
// the orientation asked for. They are filled on first use from the default
// printer; print dialogs and print jobs start from them and hand back what
// the user chose.
#pragma once

#include "platform/base/wintypes.h"

#include <QPageLayout>
#include <QPageSize>
#include <string>

class QPrinter;

struct PrinterDefaults {
    std::string printerName; // empty until filled
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// Keeps settings that name a printer still there; otherwise fills them from
// the default printer: its default paper and the queue's default
// orientation. FALSE (ERROR_INVALID_PRINTER_NAME) when there is no default
// printer; the settings are then empty.
BOOL GetPrinterDeviceDefaults(PrinterDefaults& defaults);

// Points printer at the settings' printer, paper and orientation.
void ApplyPrinterDefaults(const PrinterDefaults& defaults, QPrinter& printer);

// The printer, paper and orientation printer is set to now; a printer that
// writes a file leaves the settings' printer as it was.
void TakePrinterDefaults(const QPrinter& printer, PrinterDefaults& defaults);

// The printable area in whole millimetres with the orientation applied, and
// the paper's form name, as the printer reports them for the settings.
struct PrinterPaper {
    int widthMM = 0;
    int heightMM = 0;
    std::string formName;
};
PrinterPaper MeasurePrinterPaper(const PrinterDefaults& defaults);
