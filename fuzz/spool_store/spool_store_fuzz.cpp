// Any bytes as the spooler's store text: the decoder refuses or accepts, and
// what it accepts encodes to a text that decodes to the same store again.
#include "platform/spooler/store_codec.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvella::spool;
    StoreState state;
    state.defaultPrinter = "untouched";
    if (!DecodeStore(std::string_view(reinterpret_cast<const char*>(data), size), state)) {
        // A refused text leaves the store as it was.
        if (state.defaultPrinter != "untouched" || !state.printers.empty() || !state.jobs.empty())
            std::abort();
        return 0;
    }
    for (const JobRecord& job : state.jobs)
        if (job.id >= state.nextJobId)
            std::abort();
    const std::string once = EncodeStore(state);
    StoreState again;
    if (!DecodeStore(once, again) || EncodeStore(again) != once)
        std::abort();
    return 0;
}
