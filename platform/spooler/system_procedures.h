// Procedures of the spooler's system library ("WINSPOOL.DRV") that
// programs look up by name at run time, where Windows would load the library
// and ask it for the procedure's address.
#pragma once

#include "platform/base/wintypes.h"

namespace orvella {

using SystemProcedure = void (*)();

// nullptr with ERROR_MOD_NOT_FOUND for another library (names compared
// without case), ERROR_PROC_NOT_FOUND for a procedure it does not have.
SystemProcedure FindSystemProcedure(LPCSTR library, LPCSTR name);

} // namespace orvella
