// The process's anonymous memory (heap and private mappings, not the pages
// of mapped files), sampled while some work runs.
#pragma once

#include <atomic>
#include <thread>

namespace orvella::bench {

// RssAnon of this process in KiB, 0 when it cannot be read.
long AnonKib();

// Samples every millisecond from construction until Stop().
class AnonPeak {
  public:
    AnonPeak();
    ~AnonPeak();
    AnonPeak(const AnonPeak&) = delete;
    AnonPeak& operator=(const AnonPeak&) = delete;
    // The highest sample, taken once more at the end.
    long Stop();

  private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_peak{0};
    std::thread m_sampler;
};

} // namespace orvella::bench
