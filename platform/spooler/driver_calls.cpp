// GetPrinterDriverDirectory and AddPrinterDriver.
#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/resources/resources.h"
#include "platform/spooler/driver_model.h"
#include "platform/spooler/environment.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spool_error.h"
#include "platform/spooler/spool_paths.h"
#include "platform/spooler/store_file.h"
#include "platform/spooler/winspool.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace orvella;
using namespace orvella::spool;

namespace {

bool IsFile(LPCSTR path) {
    struct stat st {};
    return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// A module of this driver carries its identity as string 1.
bool IsDriverModule(LPCSTR path) {
    HMODULE module = LoadLibraryA(path);
    if (!module)
        return false;
    // LoadStringA copies the text here, so the module can be freed before the result is returned.
    // The comparison runs only when something was copied.
    char identity[64];
    bool ok = LoadStringA(module, 1, identity, sizeof identity) > 0 &&
              std::strcmp(identity, kDriverIdentity) == 0;
    // Freed whether or not the identity matches, so the check leaves no reference behind.
    FreeLibrary(module);
    return ok;
}

} // namespace

// Creates the folder before reporting its size, so even a call that only asks for the size leaves
// the folder and its "3" in place. The size counts the terminating NUL and is set also when the
// buffer is too small.
BOOL GetPrinterDriverDirectoryA(LPCSTR serverName, LPCSTR environment, DWORD level, LPBYTE buffer,
                                DWORD size, LPDWORD needed) {
    if (!CheckLocalServer(serverName) || !CheckEnvironment(environment))
        return FALSE;
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    if (!needed)
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string folder = DriverFolder();
    // Callers copy driver files there next, the shared ones into "3".
    if (!MakeDirectories(folder + "/3"))
        return Fail(ErrorFromErrno(errno));
    *needed = static_cast<DWORD>(folder.size() + 1);
    if (!buffer || size < *needed)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return TRUE;
}

// Makes all its checks before touching the store, so a refused driver leaves the stored records as
// they were.
BOOL AddPrinterDriverA(LPCSTR serverName, DWORD level, LPBYTE info) {
    if (!CheckLocalServer(serverName))
        return FALSE;
    if (level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto* d = reinterpret_cast<const DRIVER_INFO_2A*>(info);
    if (!d || !d->pName || !*d->pName)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!CheckEnvironment(d->pEnvironment))
        return FALSE;
    // IsFile also refuses null paths, from which the strings of record below could not be built.
    if (!IsFile(d->pDriverPath) || !IsFile(d->pDataFile) || !IsFile(d->pConfigFile))
        return Fail(ERROR_FILE_NOT_FOUND);
    DriverModel model;
    if (!IsDriverModule(d->pDriverPath) || !IsDriverModule(d->pConfigFile))
        return Fail(ERROR_BAD_DRIVER);
    // The model is read only to prove that the data file can be used. The record keeps the path,
    // not the model.
    if (!LoadDriverModel(d->pDataFile, model))
        return Fail(ERROR_INVALID_DATA);
    DriverRecord record{d->pName,       kEnvironment, d->cVersion,
                        d->pDriverPath, d->pDataFile, d->pConfigFile};
    return ChangeStore([&](StoreState& state) {
        // Adding a name again replaces its record, so a driver can be updated without a duplicate.
        if (DriverRecord* existing = state.FindDriver(record.name))
            *existing = record;
        else
            state.drivers.push_back(record);
        return TRUE;
    });
}
