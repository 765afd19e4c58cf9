// Any bytes split as a command line must join and split back to the same
// arguments, and any bytes quoted as one argument must split back to it.
#include "platform/process/command_line.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args = orvella::SplitCommandLine(line);
    if (orvella::SplitCommandLine(orvella::JoinCommandLine(args)) != args)
        std::abort();
    std::vector<std::string> one = orvella::SplitCommandLine(orvella::QuoteArgument(line));
    if (one.size() != 1 || one[0] != line)
        std::abort();
    return 0;
}
