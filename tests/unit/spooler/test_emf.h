// Small enhanced metafiles made by code, for jobs in tests.
#pragma once

#include <string>

namespace orvella::test {

// A valid EMF: its header, one EMR_SETPIXELV whose colour is tag (so pages
// differ), and EMR_EOF. extraBytes adds that many bytes of description.
std::string MakeEmf(unsigned tag, unsigned extraBytes = 0);

} // namespace orvella::test
