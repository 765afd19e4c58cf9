// PRINTER_INFO_2 from a printer's record, for GetPrinter and EnumPrinters.
#pragma once

#include "platform/spooler/info_packer.h"
#include "platform/spooler/store_model.h"
#include "platform/spooler/winspool.h"

namespace orvella::spool {

struct PrinterView {
    const PrinterRecord* printer;
    DWORD jobs;
};

void FillPrinterInfo2(PRINTER_INFO_2A& info, const PrinterView& view, InfoPacker& packer);

} // namespace orvella::spool
