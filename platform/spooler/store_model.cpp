/*
 * Finds records in the vectors of a StoreState by scanning from the front, so the first match
 * wins. Records refer to each other by name or id, not by pointer.
 */
#include "platform/spooler/store_model.h"

#include <algorithm>
#include <strings.h>

namespace orvella::spool {
namespace {

template <class T> T* FindNamed(std::vector<T>& records, const std::string& name) {
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const T& r) { return SameName(r.name, name); });
    // The pointer leads into the vector itself: writes through it change the state, and adding or
    // removing records of that kind can leave it dangling.
    return it == records.end() ? nullptr : &*it;
}

} // namespace

bool SameName(const std::string& a, const std::string& b) {
    // Equal sizes are required first, as strncasecmp alone would find "LPT1" equal to the start of
    // "LPT10".
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

MonitorRecord* StoreState::FindMonitor(const std::string& name) {
    return FindNamed(monitors, name);
}
PortRecord* StoreState::FindPort(const std::string& name) {
    return FindNamed(ports, name);
}
DriverRecord* StoreState::FindDriver(const std::string& name) {
    return FindNamed(drivers, name);
}
PrinterRecord* StoreState::FindPrinter(const std::string& name) {
    return FindNamed(printers, name);
}

JobRecord* StoreState::FindJob(DWORD id) {
    auto it =
        std::find_if(jobs.begin(), jobs.end(), [&](const JobRecord& j) { return j.id == id; });
    return it == jobs.end() ? nullptr : &*it;
}

DWORD StoreState::JobCount(const std::string& printer) const {
    return static_cast<DWORD>(std::count_if(jobs.begin(), jobs.end(), [&](const JobRecord& j) {
        return SameName(j.printer, printer);
    }));
}

} // namespace orvella::spool
