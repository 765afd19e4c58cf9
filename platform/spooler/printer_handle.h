// A printer handle: the printer's name and the rights it was opened with.
// The printer's data is read from the store at every call, so changes made
// by other processes are seen at once.
#pragma once

#include "platform/kernel/handles.h"
#include "platform/spooler/store_model.h"

#include <string>

namespace orvella::spool {

class PrinterHandle : public KernelObject {
  public:
    PrinterHandle(std::string name, DWORD access) : m_name(std::move(name)), m_access(access) {}
    const std::string& name() const { return m_name; }
    bool Allows(DWORD right) const { return (m_access & right) == right; }

  private:
    std::string m_name;
    DWORD m_access;
};

// The handle's object, or nullptr with ERROR_INVALID_HANDLE.
PrinterHandle* LookupPrinter(HANDLE printer);

// The handle's printer in state, or nullptr with ERROR_INVALID_PRINTER_NAME
// when it has been deleted since the handle was opened.
PrinterRecord* HandlePrinter(StoreState& state, const PrinterHandle& handle);

// The store and the handle's printer in it, for a call that reads at level
// 2; nullptr with the last error for a bad handle, another level, a store
// that cannot be read or a printer deleted since.
const PrinterRecord* ReadHandlePrinter(HANDLE printer, DWORD level, StoreState& state);

// Only the local server is served.
bool IsLocalServer(LPCSTR serverName);
// FALSE with ERROR_INVALID_NAME for another server.
BOOL CheckLocalServer(LPCSTR serverName);

} // namespace orvella::spool
