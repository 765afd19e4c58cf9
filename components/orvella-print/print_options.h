// The command line of orvella-print.
#pragma once

#include <string>
#include <vector>

namespace orvella::print {

struct PrintOptions {
    std::string printer; // "" for the default printer
    std::string title;
    bool reverse = false;           // false: the printer's setting
    int pagesPerSheet = 0;          // 0: the printer's setting
    std::vector<std::string> files; // EMF files, one page each
    std::string spoolFile;
    std::string shadowFile;
    bool help = false;
};

// False with a message for the user when the line is not one of the two
// forms; "--" ends the options.
bool ParsePrintOptions(const std::vector<std::string>& args, PrintOptions& options,
                       std::string& error);

extern const char kPrintUsage[];

} // namespace orvella::print
