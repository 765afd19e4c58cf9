// A page's stripes shared out among threads. Which thread draws a stripe
// never changes what is drawn: the stripes are cut from the page's size
// alone, and each is drawn whole by one worker with contexts of its own.
#pragma once

#include <functional>
#include <memory>

namespace orvella::raster {

// What one thread holds while it draws stripes: its own memory context,
// sections and buffers.
class StripeWorker {
  public:
    virtual ~StripeWorker() = default;
    virtual bool Draw(int stripe) = 0;
};

using MakeStripeWorker = std::function<std::unique_ptr<StripeWorker>()>;

// Threads for count stripes: the machine's cores, at most mostInFlight (0
// for no bound of its own) and never more than there are stripes.
int StripeThreads(int count, int mostInFlight);

// Draws stripes 0 .. count - 1, each once, on up to threads workers made by
// make on their own threads: the calling thread and threads kept from call
// to call. With one thread the caller draws them all in order. False when
// no worker could be made or a stripe failed; the stripes not yet begun are
// then left undrawn.
bool DrawStripesOnThreads(int count, int threads, const MakeStripeWorker& make);

} // namespace orvella::raster
