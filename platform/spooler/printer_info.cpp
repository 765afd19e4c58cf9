#include "platform/spooler/printer_info.h"

namespace orvella::spool {

void FillPrinterInfo2(PRINTER_INFO_2A& info, const PrinterView& view, InfoPacker& packer) {
    const PrinterRecord& p = *view.printer;
    info.pServerName = nullptr;
    info.pPrinterName = packer.String(p.name);
    info.pShareName = packer.String(p.shareName);
    info.pPortName = packer.String(p.port);
    info.pDriverName = packer.String(p.driver);
    info.pComment = packer.String(p.comment);
    info.pLocation = packer.String(p.location);
    info.pDevMode = packer.DevMode(p.devMode);
    info.pSepFile = packer.String(p.sepFile);
    info.pPrintProcessor = packer.String(p.printProcessor);
    info.pDatatype = packer.String(p.datatype);
    info.pParameters = packer.String(p.parameters);
    info.pSecurityDescriptor = nullptr;
    info.Attributes = p.attributes;
    info.Priority = p.priority;
    info.DefaultPriority = p.defaultPriority;
    info.StartTime = p.startTime;
    info.UntilTime = p.untilTime;
    info.Status = 0;
    info.cJobs = view.jobs;
    info.AveragePPM = 0;
}

} // namespace orvella::spool
