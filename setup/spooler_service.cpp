/*
 * Starts the spooler through the service manager when it isn't running, then polls its status
 * until it leaves the start-pending state. The checkpoint and wait hint that the service reports
 * decide how often to ask and when to give up. Handles are closed on each return by a local
 * object.
 */
#include "setup/spooler_service.h"

#include "platform/process/tick_count.h"
#include "platform/spooler/winsvc.h"

#include <algorithm>
#include <cstdio>

namespace orvella::setup {
namespace {

// Closes the service manager's handles on every way out.
struct ServiceHandles {
    SC_HANDLE manager = nullptr;
    SC_HANDLE service = nullptr;
    ~ServiceHandles() {
        if (service)
            CloseServiceHandle(service);
        if (manager)
            CloseServiceHandle(manager);
    }
};

} // namespace

int EnsureSpoolerRunning() {
    ServiceHandles h;
    SERVICE_STATUS status{};
    h.manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (h.manager)
        h.service = OpenServiceA(h.manager, "spooler", SERVICE_ALL_ACCESS);
    // One check covers several failures: without a manager the service handle is null too.
    if (!h.service || !QueryServiceStatus(h.service, &status))
        return 0;
    if (status.dwCurrentState == SERVICE_RUNNING)
        return 1;
    if (!StartServiceA(h.service, 0, nullptr) || !QueryServiceStatus(h.service, &status))
        return 0;
    DWORD start = GetTickCount();
    DWORD checkPoint = status.dwCheckPoint;
    while (status.dwCurrentState == SERVICE_START_PENDING) {
        // A tenth of the hint, in milliseconds, kept between 1 and 10 seconds: 30000 gives 3000,
        // while 2000 would give 200 and becomes 1000.
        Sleep(std::clamp<DWORD>(status.dwWaitHint / 10, 1000, 10000));
        if (!QueryServiceStatus(h.service, &status))
            break;
        // A higher checkpoint is progress and restarts the clock; without one for longer than the
        // hint, the wait ends. The unsigned difference stays right when the tick count wraps.
        if (status.dwCheckPoint > checkPoint) {
            start = GetTickCount();
            checkPoint = status.dwCheckPoint;
        } else if (GetTickCount() - start > status.dwWaitHint) {
            break;
        }
    }
    if (status.dwCurrentState == SERVICE_RUNNING) {
        std::printf("StartService SUCCESS.\n");
        return 1;
    }
    std::printf("\nService not started. \n");
    std::printf("  Current State: %d\n", static_cast<int>(status.dwCurrentState));
    std::printf("  Exit Code: %d\n", static_cast<int>(status.dwWin32ExitCode));
    std::printf("  Service Specific Exit Code: %d\n",
                static_cast<int>(status.dwServiceSpecificExitCode));
    std::printf("  Check Point: %d\n", static_cast<int>(status.dwCheckPoint));
    std::printf("  Wait Hint: %d\n", static_cast<int>(status.dwWaitHint));
    return 0;
}

} // namespace orvella::setup
