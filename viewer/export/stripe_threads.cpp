#include "viewer/export/stripe_threads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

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

} // namespace

int StripeThreads(int count, int mostInFlight) {
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (mostInFlight > 0)
        threads = std::min(threads, mostInFlight);
    return std::max(1, std::min(threads, count));
}

bool DrawStripesOnThreads(int count, int threads, const MakeStripeWorker& make) {
    Shared shared;
    std::vector<std::thread> helpers;
    for (int i = 1; i < std::min(threads, count); ++i) {
        try {
            helpers.emplace_back(Work, std::ref(shared), count, std::cref(make));
        } catch (const std::system_error&) {
            break; // the threads already started, and this one, draw the rest
        }
    }
    Work(shared, count, make);
    for (std::thread& helper : helpers)
        helper.join();
    return !shared.failed && shared.next >= count;
}

} // namespace orvella::raster
