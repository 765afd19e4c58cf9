#include "platform/spooler/printer_settings.h"

#include "platform/kernel/last_error.h"
#include "platform/spooler/spool_error.h"

#include <array>
#include <strings.h>

namespace orvella::spool {
namespace {

constexpr std::array<const char*, 3> kDatatypes = {"RAW", "NT EMF 1.008", "TEXT"};

void Take(std::string& field, LPCSTR value) {
    if (value)
        field = value;
}

} // namespace

BOOL LoadPrinterDriver(StoreState& state, const std::string& driver, DriverModel& model) {
    const DriverRecord* record = state.FindDriver(driver);
    if (!record || !LoadDriverModel(record->dataFile, model))
        return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
    return TRUE;
}

BOOL ApplyPrinterInfo(StoreState& state, const PRINTER_INFO_2A& info, PrinterRecord& printer) {
    PrinterRecord p = printer;
    Take(p.shareName, info.pShareName);
    Take(p.port, info.pPortName);
    Take(p.driver, info.pDriverName);
    Take(p.comment, info.pComment);
    Take(p.location, info.pLocation);
    Take(p.sepFile, info.pSepFile);
    Take(p.printProcessor, info.pPrintProcessor);
    Take(p.datatype, info.pDatatype);
    Take(p.parameters, info.pParameters);
    p.attributes = info.Attributes;
    p.priority = info.Priority;
    p.defaultPriority = info.DefaultPriority;
    p.startTime = info.StartTime;
    p.untilTime = info.UntilTime;

    const PortRecord* port = state.FindPort(p.port);
    if (!port)
        return Fail(ERROR_UNKNOWN_PORT);
    p.port = port->name;
    DriverModel model;
    if (!LoadPrinterDriver(state, p.driver, model))
        return FALSE;
    p.driver = state.FindDriver(p.driver)->name;
    if (strcasecmp(p.printProcessor.c_str(), "WinPrint") != 0)
        return Fail(ERROR_UNKNOWN_PRINTPROCESSOR);
    bool knownType = false;
    for (const char* type : kDatatypes)
        knownType = knownType || strcasecmp(p.datatype.c_str(), type) == 0;
    if (!knownType)
        return Fail(ERROR_INVALID_DATATYPE);

    bool sameDriver = SameName(p.driver, printer.driver) && !printer.devMode.empty();
    std::vector<BYTE> base = sameDriver ? printer.devMode : DefaultDevMode(model, p.name);
    p.devMode = base;
    if (info.pDevMode) {
        const DEVMODEA* dm = info.pDevMode;
        size_t size = sizeof(DEVMODEA) + (dm->dmSize == sizeof(DEVMODEA) ? dm->dmDriverExtra : 0);
        if (!MergeDevMode(model, base, reinterpret_cast<const BYTE*>(dm), size, p.devMode))
            return Fail(ERROR_INVALID_PARAMETER);
    }
    printer = std::move(p);
    return TRUE;
}

} // namespace orvella::spool
