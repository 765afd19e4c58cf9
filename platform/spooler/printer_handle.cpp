#include "platform/spooler/printer_handle.h"

#include "platform/kernel/last_error.h"

namespace orvella::spool {

PrinterHandle* LookupPrinter(HANDLE printer) {
    PrinterHandle* handle = LookupHandle<PrinterHandle>(printer);
    if (!handle)
        SetLastError(ERROR_INVALID_HANDLE);
    return handle;
}

PrinterRecord* HandlePrinter(StoreState& state, const PrinterHandle& handle) {
    PrinterRecord* printer = state.FindPrinter(handle.name());
    if (!printer)
        SetLastError(ERROR_INVALID_PRINTER_NAME);
    return printer;
}

bool IsLocalServer(LPCSTR serverName) {
    return !serverName || !*serverName;
}

BOOL CheckLocalServer(LPCSTR serverName) {
    if (IsLocalServer(serverName))
        return TRUE;
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
}

} // namespace orvella::spool
