// Applying a PRINTER_INFO_2 to a printer's record, for AddPrinterA and
// SetPrinterA level 2: the port, driver and print processor must exist and
// the datatype must be one the processor takes; the device mode is checked
// against the driver's.
#pragma once

#include "platform/spooler/driver_model.h"
#include "platform/spooler/store_model.h"
#include "platform/spooler/winspool.h"

namespace orvella::spool {

// NULL strings leave a field as it is; so does a NULL device mode, except
// that a printer without one gets the driver's default. FALSE with the last
// error set, and printer unchanged, when something is not valid.
BOOL ApplyPrinterInfo(StoreState& state, const PRINTER_INFO_2A& info, PrinterRecord& printer);

// The model of a driver of the store; FALSE with ERROR_UNKNOWN_PRINTER_DRIVER
// when the driver is missing or its description cannot be read.
BOOL LoadPrinterDriver(StoreState& state, const std::string& driver, DriverModel& model);

} // namespace orvella::spool
