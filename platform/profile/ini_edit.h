// Changing an INI text while keeping every line the change does not touch.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvella::ini {

// Replaces the value of the key's line in place; a missing key is added
// after the last non-blank line of its section, a missing section is
// appended after a blank line. New lines take the text's line ending.
std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);

// Removes the key's lines from every section of that name, or with no key
// those sections whole.
std::string RemoveEntries(std::string_view text, std::string_view section,
                          std::optional<std::string_view> key);

} // namespace orvella::ini
