// orvella-convert's work: each input page drawn into its BMP file.
#pragma once

#include "components/orvella-convert/convert_options.h"

#include <cstdio>

namespace orvella::convert {

// One line on err for each file not written. Returns the exit status: 0
// when every file was written, else 1.
int RunConvert(const ConvertOptions& options, std::FILE* err);

} // namespace orvella::convert
