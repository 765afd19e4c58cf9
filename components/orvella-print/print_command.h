// What orvella-print does with its options.
#pragma once

#include "components/orvella-print/print_options.h"

#include <cstdio>

namespace orvella::print {

// The exit code: 0 when the job was spooled and its port took it, 1 when
// printing failed, 2 for a printer or file that cannot be used.
int RunPrint(const PrintOptions& options, std::FILE* out, std::FILE* err);

} // namespace orvella::print
