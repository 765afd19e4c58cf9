// orvella-print: see kPrintUsage.
#include "components/orvella-print/print_command.h"
#include "components/orvella-print/print_options.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace orvella::print;
    PrintOptions options;
    std::string error;
    // The program's own name in argv[0] is not passed on.
    if (!ParsePrintOptions({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "orvella-print: %s\n\n%s", error.c_str(), kPrintUsage);
        // The same code as RunPrint's for an unusable printer or file, so 1 is left for failed
        // printing.
        return 2;
    }
    if (options.help) {
        std::fputs(kPrintUsage, stdout);
        return 0;
    }
    return RunPrint(options, stdout, stderr);
}
