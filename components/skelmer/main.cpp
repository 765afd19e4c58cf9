// Skelmer.exe: the printer's port starts it after every job; it starts the
// viewer from its own folder, without arguments, and ends. A viewer already
// running is no reason to stay away: the new copy hands the job to it.
// Its own arguments (the port's) are not used.
#include "platform/kernel/last_error.h"
#include "platform/kernel/module_path.h"
#include "platform/process/detached.h"

#include <cstdio>
#include <string>

int main() {
    char self[4096];
    DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    if (n == 0 || n >= sizeof self) {
        std::fprintf(stderr, "Skelmer: cannot find its own folder\n");
        return 1;
    }
    std::string folder(self, n);
    folder.erase(folder.rfind('/'));
    const std::string viewer = folder + "/Orvella";
    if (!orvella::StartDetached({viewer}, folder)) {
        std::fprintf(stderr, "Skelmer: cannot start %s (error %u)\n", viewer.c_str(),
                     GetLastError());
        return 1;
    }
    return 0;
}
