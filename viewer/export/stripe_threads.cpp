#include "viewer/export/stripe_threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace orvella::raster {

namespace {

struct Shared {
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
};

void Work(Shared& shared, int count, const MakeStripeWorker& make) {
    std::unique_ptr<StripeWorker> worker = make();
    if (!worker)
        return; // its stripes fall to the other workers
    while (!shared.failed.load()) {
        const int stripe = shared.next.fetch_add(1);
        if (stripe >= count)
            return;
        if (!worker->Draw(stripe))
            shared.failed = true;
    }
}

// Threads kept for the life of the process, so that what each holds for
// itself (matched fonts, the painter's font engines) stays warm from page
// to page. Jobs never wait for one another.
class HelperPool {
  public:
    // False when the job found no thread and none could be started.
    bool Post(std::function<void()> job) {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        if (m_jobs.size() > m_idle) {
            try {
                std::thread(&HelperPool::Loop, this).detach();
            } catch (const std::system_error&) {
                if (m_idle == 0) {
                    m_jobs.pop_back();
                    return false;
                }
            }
        }
        m_wake.notify_one();
        return true;
    }

  private:
    void Loop() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_wake.wait(lock, [this] { return !m_jobs.empty(); });
            --m_idle;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::size_t m_idle = 0;
};

HelperPool& Helpers() {
    static HelperPool* pool = new HelperPool; // its threads wait on it until exit
    return *pool;
}

} // namespace

int StripeThreads(int count, int mostInFlight) {
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (mostInFlight > 0)
        threads = std::min(threads, mostInFlight);
    return std::max(1, std::min(threads, count));
}

bool DrawStripesOnThreads(int count, int threads, const MakeStripeWorker& make) {
    Shared shared;
    std::mutex mutex;
    std::condition_variable done;
    int posted = 0, finished = 0;
    for (int i = 1; i < std::min(threads, count); ++i) {
        const bool started = Helpers().Post([&] {
            Work(shared, count, make);
            std::lock_guard lock(mutex);
            ++finished;
            done.notify_one();
        });
        if (!started)
            break; // the helpers already started, and this thread, draw the rest
        ++posted;
    }
    Work(shared, count, make);
    // The helpers use this frame until they are through.
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished == posted; });
    return !shared.failed && shared.next >= count;
}

} // namespace orvella::raster
