#include "viewer/view/printer_defaults.h"

#include "platform/kernel/last_error.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <cstring>
#include <cups/cups.h>
#include <memory>

namespace {

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using UniqueDest = std::unique_ptr<cups_dest_t, DestDeleter>;

// Qt does not report the queue's default orientation; the queue's options
// have it as an IPP enum: 4 landscape, 5 reverse landscape.
QPageLayout::Orientation QueueOrientation(const std::string& printerName) {
    // Qt names an instance of a queue "queue/instance".
    const std::string::size_type slash = printerName.find('/');
    const std::string queue = printerName.substr(0, slash);
    const std::string instance =
        slash == std::string::npos ? std::string() : printerName.substr(slash + 1);
    UniqueDest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                                     instance.empty() ? nullptr : instance.c_str()));
    if (!dest)
        return QPageLayout::Portrait;
    const char* value = cupsGetOption("orientation-requested", dest->num_options, dest->options);
    if (value && (std::strcmp(value, "4") == 0 || std::strcmp(value, "5") == 0))
        return QPageLayout::Landscape;
    return QPageLayout::Portrait;
}

bool PrinterIsThere(const std::string& printerName) {
    return !printerName.empty() &&
           QPrinterInfo::availablePrinterNames().contains(QString::fromStdString(printerName));
}

} // namespace

BOOL GetPrinterDeviceDefaults(PrinterDefaults& defaults) {
    if (PrinterIsThere(defaults.printerName))
        return TRUE;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        defaults = {};
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    defaults.printerName = info.printerName().toStdString();
    // Qt's printer starts on A4 whatever the queue's default paper is.
    defaults.pageSize = info.defaultPageSize();
    defaults.orientation = QueueOrientation(defaults.printerName);
    return TRUE;
}

void ApplyPrinterDefaults(const PrinterDefaults& defaults, QPrinter& printer) {
    const QString name = QString::fromStdString(defaults.printerName);
    // Choosing a printer resets the paper, so the name comes first.
    if (printer.printerName() != name)
        printer.setPrinterName(name);
    if (defaults.pageSize.isValid())
        printer.setPageSize(defaults.pageSize);
    printer.setPageOrientation(defaults.orientation);
}

void TakePrinterDefaults(const QPrinter& printer, PrinterDefaults& defaults) {
    const QPageLayout layout = printer.pageLayout();
    // A job printed to a file names no printer: the settings keep theirs,
    // and with it the orientation the next job asks for.
    if (!printer.printerName().isEmpty())
        defaults.printerName = printer.printerName().toStdString();
    defaults.pageSize = layout.pageSize();
    defaults.orientation = layout.orientation();
}

PrinterPaper MeasurePrinterPaper(const PrinterDefaults& defaults) {
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterDefaults(defaults, printer);
    PrinterPaper paper;
    paper.widthMM = printer.widthMM();
    paper.heightMM = printer.heightMM();
    paper.formName = printer.pageLayout().pageSize().key().toStdString();
    return paper;
}
