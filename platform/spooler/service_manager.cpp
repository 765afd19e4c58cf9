#include "platform/spooler/winsvc.h"

#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/spooler/spool_error.h"
#include "platform/spooler/store_file.h"

#include <memory>
#include <strings.h>

using namespace orvella;
using spool::Fail;

namespace {

class ServiceObject : public KernelObject {
  public:
    ServiceObject(bool manager, DWORD access) : m_manager(manager), m_access(access) {}
    bool manager() const { return m_manager; }
    bool Allows(DWORD right) const { return (m_access & right) == right; }

  private:
    bool m_manager;
    DWORD m_access;
};

SC_HANDLE NewServiceHandle(bool manager, DWORD access) {
    HANDLE h = RegisterHandle(std::make_unique<ServiceObject>(manager, access));
    if (!h)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return static_cast<SC_HANDLE>(h);
}

// The object of a handle of the right kind, or nullptr with ERROR_INVALID_HANDLE.
ServiceObject* Lookup(SC_HANDLE handle, bool manager) {
    ServiceObject* object = LookupHandle<ServiceObject>(handle);
    if (!object || object->manager() != manager) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

} // namespace

SC_HANDLE OpenSCManagerA(LPCSTR machineName, LPCSTR databaseName, DWORD access) {
    if ((machineName && *machineName) || databaseName) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    return NewServiceHandle(true, access);
}

SC_HANDLE OpenServiceA(SC_HANDLE manager, LPCSTR serviceName, DWORD access) {
    if (!Lookup(manager, true))
        return nullptr;
    if (!serviceName || strcasecmp(serviceName, "spooler") != 0) {
        SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
        return nullptr;
    }
    return NewServiceHandle(false, access);
}

BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS* status) {
    ServiceObject* object = Lookup(service, false);
    if (!object)
        return FALSE;
    if (!object->Allows(SERVICE_QUERY_STATUS))
        return Fail(ERROR_ACCESS_DENIED);
    if (!status)
        return Fail(ERROR_INVALID_PARAMETER);
    *status = SERVICE_STATUS{};
    status->dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status->dwCurrentState = spool::StoreExists() ? SERVICE_RUNNING : SERVICE_STOPPED;
    return TRUE;
}

BOOL StartServiceA(SC_HANDLE service, DWORD, LPCSTR*) {
    ServiceObject* object = Lookup(service, false);
    if (!object)
        return FALSE;
    if (!object->Allows(SERVICE_START))
        return Fail(ERROR_ACCESS_DENIED);
    if (spool::StoreExists())
        return Fail(ERROR_SERVICE_ALREADY_RUNNING);
    return spool::CreateStore();
}

BOOL CloseServiceHandle(SC_HANDLE handle) {
    if (!LookupHandle<ServiceObject>(handle))
        return Fail(ERROR_INVALID_HANDLE);
    return CloseHandle(handle);
}
