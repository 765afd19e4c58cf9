// The command line of orvella-convert.
#pragma once

#include <string>
#include <vector>

namespace orvella::convert {

struct ConvertOptions {
    float xdpi = 0; // 0: one screen pixel per pixel
    float ydpi = 0;
    bool specifySize = false;
    int width = 0; // with specifySize: 0 follows the other side
    int height = 0;
    int bits = 0; // 0: the method's default
    bool gray = false;
    int method = 0;
    bool antialias = true;
    std::vector<std::string> inputs;
    std::string output;
    bool help = false;
};

// False with a message for the user when the line is not well formed;
// "--" ends the options.
bool ParseConvertOptions(const std::vector<std::string>& args, ConvertOptions& options,
                         std::string& error);

extern const char kConvertUsage[];

} // namespace orvella::convert
