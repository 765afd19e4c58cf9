// SetDefaultPrinter and GetDefaultPrinter.
#include "platform/kernel/last_error.h"
#include "platform/spooler/store_file.h"
#include "platform/spooler/winspool.h"

#include <cstring>

using namespace orvella::spool;

BOOL SetDefaultPrinterA(LPCSTR printerName) {
    return ChangeStore([&](StoreState& state) {
        // No name keeps the default, or takes the first printer when there is none.
        if (!printerName || !*printerName) {
            // Only an empty default is filled in. With no printers at all it stays empty and the
            // call still succeeds.
            if (state.defaultPrinter.empty() && !state.printers.empty())
                state.defaultPrinter = state.printers.front().name;
            return TRUE;
        }
        const PrinterRecord* printer = state.FindPrinter(printerName);
        if (!printer) {
            SetLastError(ERROR_INVALID_PRINTER_NAME);
            return FALSE;
        }
        // Stores the name from the record that was found, not the caller's text.
        state.defaultPrinter = printer->name;
        return TRUE;
    });
}

// size counts characters with the terminating zero, in and out.
BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    StoreState state;
    if (!ReadStore(state))
        return FALSE;
    // A default that names a printer the store does not hold counts as no default.
    if (state.defaultPrinter.empty() || !state.FindPrinter(state.defaultPrinter)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // The caller's room must be read before *size is overwritten with the size needed. "Office"
    // needs 7: with room for 6 the call fails, but *size then reports 7.
    DWORD room = *size;
    *size = static_cast<DWORD>(state.defaultPrinter.size() + 1);
    if (!buffer || room < *size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, state.defaultPrinter.c_str(), *size);
    return TRUE;
}
