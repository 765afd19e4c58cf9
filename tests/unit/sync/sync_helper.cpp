// Test helper: says "ready", takes a session object when a line arrives,
// prints what it saw and keeps the object until its standard input closes.
//   orvella_sync_helper mutex <name>     prints created, existed or failed
//   orvella_sync_helper idle             takes nothing, prints idle
#include "platform/kernel/last_error.h"
#include "platform/sync/named_mutex.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    std::puts("ready");
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    if (command == "mutex" && argc > 2) {
        HANDLE mutex = CreateMutexA(nullptr, FALSE, argv[2]);
        bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
        std::puts(!mutex ? "failed" : existed ? "existed" : "created");
    } else if (command == "idle") {
        std::puts("idle");
    } else {
        return 2;
    }
    std::fflush(stdout);
    while (std::fgets(line, sizeof line, stdin)) {
    }
    return 0;
}
