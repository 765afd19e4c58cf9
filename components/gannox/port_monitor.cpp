// The port monitor "Tollvane". Each of its ports runs a program for every
// job that ends on it: the port's registry values "Command" (the program)
// and "Arguments" (its command line after the program), so the printer's
// jobs reach whatever program setup pointed the port at.
#include "platform/spooler/monitor_interface.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kSuccess = 0;
constexpr DWORD kFileNotFound = 2;
constexpr DWORD kInsufficientBuffer = 122;
constexpr DWORD kAlreadyExists = 183;
constexpr int kMaxPorts = 99;
constexpr DWORD kValueBytes = 4096;

std::string PortKey(const char* portName) {
    return std::string("Ports\\") + portName;
}

// Ports are named after the monitor: "Tollvane1:", "Tollvane2:", ...;
// a new port takes the first number whose key does not exist.
DWORD AddPort(const OrvellaMonitorHost* host, char* portName, DWORD size) {
    for (int n = 1; n <= kMaxPorts; ++n) {
        std::string name = host->monitorName + std::to_string(n) + ":";
        if (host->OpenKey(host, PortKey(name.c_str()).c_str()) != kFileNotFound)
            continue;
        if (name.size() + 1 > size)
            return kInsufficientBuffer;
        if (DWORD rc = host->CreateKey(host, PortKey(name.c_str()).c_str()))
            return rc;
        std::memcpy(portName, name.c_str(), name.size() + 1);
        return kSuccess;
    }
    return kAlreadyExists;
}

DWORD DeletePort(const OrvellaMonitorHost* host, const char* portName) {
    return host->DeleteKey(host, PortKey(portName).c_str());
}

// The job stays in the spool folder; the port's program finds it there.
DWORD EndDocPort(const OrvellaMonitorHost* host, const char* portName, const OrvellaPortJob*) {
    const std::string key = PortKey(portName);
    char command[kValueBytes];
    if (DWORD rc = host->QueryString(host, key.c_str(), "Command", command, sizeof command))
        return rc;
    char arguments[kValueBytes];
    DWORD rc = host->QueryString(host, key.c_str(), "Arguments", arguments, sizeof arguments);
    if (rc == kFileNotFound)
        arguments[0] = '\0';
    else if (rc != kSuccess)
        return rc;
    return host->StartCommand(host, command, arguments);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const OrvellaMonitor*
InitializeOrvellaMonitor(const OrvellaMonitorHost* host) {
    static const OrvellaMonitor monitor{sizeof(OrvellaMonitor), kOrvellaMonitorVersion, AddPort,
                                        DeletePort, EndDocPort};
    if (!host || host->size < sizeof(OrvellaMonitorHost) || !host->monitorName)
        return nullptr;
    return &monitor;
}
