// One INI file in a fresh ORVELLA_ROOT, for the profile tests.
#pragma once

#include "tests/support/temp_root.h"

#include <optional>
#include <string>

namespace orvella::test {

struct ProfileFile {
    TempRoot root;
    std::string path = root / "t.ini";

    // nullopt removes the file.
    void Put(const std::optional<std::string>& text) const;
    // nullopt when the file is missing.
    std::optional<std::string> Text() const;
};

} // namespace orvella::test
