/*
 * Resolves procedure names against a fixed table of functions linked into the program, so no
 * library is loaded.
 */
#include "platform/spooler/system_procedures.h"

#include "platform/kernel/last_error.h"
#include "platform/spooler/winspool.h"

#include <cstring>
#include <strings.h>

namespace orvella {
namespace {

// The address is stored under a common type; a caller must cast it back to the procedure's real
// signature before calling it.
struct Procedure {
    const char* name;
    SystemProcedure address;
};

const Procedure kWinspool[] = {
    {"SetDefaultPrinterA", reinterpret_cast<SystemProcedure>(&SetDefaultPrinterA)},
    {"GetDefaultPrinterA", reinterpret_cast<SystemProcedure>(&GetDefaultPrinterA)},
};

} // namespace

SystemProcedure FindSystemProcedure(LPCSTR library, LPCSTR name) {
    if (!library || strcasecmp(library, "WINSPOOL.DRV") != 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Procedure names must match in case, unlike the library's; a null name matches nothing and
    // ends in ERROR_PROC_NOT_FOUND.
    for (const Procedure& p : kWinspool)
        if (name && std::strcmp(p.name, name) == 0)
            return p.address;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

} // namespace orvella
