// What the spooler keeps between calls: its monitors, ports, drivers,
// printers and jobs, as plain records. Names of printers, ports, monitors
// and drivers are compared without regard to ASCII case, as Windows does.
#pragma once

#include "platform/base/wintypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvella::spool {

struct MonitorRecord {
    std::string name;
    std::string environment;
    std::string dllName;
};

struct PortRecord {
    std::string name;
    std::string monitor;
};

struct DriverRecord {
    std::string name;
    std::string environment;
    DWORD version = 0;
    std::string driverPath;
    std::string dataFile;
    std::string configFile;
};

struct PrinterRecord {
    std::string name;
    std::string shareName;
    std::string port;
    std::string driver;
    std::string comment;
    std::string location;
    std::string sepFile;
    std::string printProcessor;
    std::string datatype;
    std::string parameters;
    DWORD attributes = 0;
    DWORD priority = 0;
    DWORD defaultPriority = 0;
    DWORD startTime = 0;
    DWORD untilTime = 0;
    std::vector<BYTE> devMode; // DEVMODEA with its driver-private bytes
};

struct JobRecord {
    DWORD id = 0;
    std::string printer;
    std::string document;
    std::string user;
    std::string machine;
    std::string datatype;
    DWORD status = 0;
    DWORD priority = 1;
    DWORD pages = 0;
    DWORD size = 0;
    std::int64_t submittedMs = 0; // milliseconds since 1970, UTC
    std::vector<BYTE> devMode;
};

struct StoreState {
    DWORD nextJobId = 1; // grows only: ids are never handed out twice
    std::string defaultPrinter;
    std::vector<MonitorRecord> monitors;
    std::vector<PortRecord> ports;
    std::vector<DriverRecord> drivers;
    std::vector<PrinterRecord> printers;
    std::vector<JobRecord> jobs; // in queue order

    MonitorRecord* FindMonitor(const std::string& name);
    PortRecord* FindPort(const std::string& name);
    DriverRecord* FindDriver(const std::string& name);
    PrinterRecord* FindPrinter(const std::string& name);
    JobRecord* FindJob(DWORD id);
    DWORD JobCount(const std::string& printer) const;
};

bool SameName(const std::string& a, const std::string& b);

} // namespace orvella::spool
