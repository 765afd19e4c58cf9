/*
 * Turns printer handles into records of the store and checks server names. A handle holds a
 * printer's name, not its record, so HandlePrinter searches the given state on each call, and a
 * handle can outlive its printer.
 */
#include "platform/spooler/printer_handle.h"

#include "platform/kernel/last_error.h"
#include "platform/spooler/store_file.h"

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

const PrinterRecord* ReadHandlePrinter(HANDLE printer, DWORD level, StoreState& state) {
    PrinterHandle* handle = LookupPrinter(printer);
    if (!handle)
        return nullptr;
    if (level != 2) {
        SetLastError(ERROR_INVALID_LEVEL);
        return nullptr;
    }
    // The returned record lies inside the caller's state, which must outlive its use.
    if (!ReadStore(state))
        return nullptr;
    return HandlePrinter(state, *handle);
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
