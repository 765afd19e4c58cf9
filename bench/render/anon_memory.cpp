/*
 * Polls the process's anonymous memory from a background thread and keeps the highest value until
 * Stop ends the thread.
 */
#include "bench/render/anon_memory.h"

#include <chrono>
#include <fstream>
#include <string>

namespace orvella::bench {

long AnonKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0)
            return std::stol(line.substr(8));
    return 0;
}

AnonPeak::AnonPeak() : m_peak(AnonKib()) {
    m_sampler = std::thread([this] {
        while (!m_stop) {
            long now = AnonKib();
            if (now > m_peak)
                m_peak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

AnonPeak::~AnonPeak() {
    Stop();
}

long AnonPeak::Stop() {
    // Only the first call joins, so the destructor may follow an explicit Stop. After the join no
    // other thread updates m_peak.
    if (!m_stop.exchange(true))
        m_sampler.join();
    long now = AnonKib();
    if (now > m_peak)
        m_peak = now;
    return m_peak;
}

} // namespace orvella::bench
