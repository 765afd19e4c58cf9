// File-name patterns as Windows' find-file reads them.
#pragma once

#include <string_view>

namespace orvella {

// Case-insensitive for ASCII letters; other bytes compare exactly.
// - "*" matches any run of characters, dots included, or none.
// - "?" matches one character other than "."; in front of a "." or at the
//   end of the name it matches nothing instead ("a?.txt" matches "a.txt").
// - A "." that ends the pattern or stands before "*" or "?" also matches the
//   end of a name without a dot, and a "*" in front of a "." leaves the
//   name's last dot to it: "*.*" matches every name, "*." the names without
//   a dot, "readme.*" also "readme".
bool MatchWildcard(std::string_view pattern, std::string_view name);

} // namespace orvella
