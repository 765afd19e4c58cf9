// Cobbet.exe: removes an earlier installation of the port monitor
// "Tollvane" with its ports and printers, and ends. Arguments are not used.
#include "components/cobbet/uninstall.h"
#include "platform/kernel/module_path.h"

int main() {
    char self[4096];
    DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    std::string program = n > 0 && n < sizeof self ? std::string(self, n) : std::string();
    return orvella::cobbet::RemoveMonitorInstallation(program) ? 0 : 1;
}
