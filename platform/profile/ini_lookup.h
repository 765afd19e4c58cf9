// Reading values and names out of an INI text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace orvella::ini {

// The value of the first line of that key in the first section of that name.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// Names in file order, each once (the first spelling wins).
std::vector<std::string_view> SectionNames(std::string_view text);
// The key names of the first section of that name; nothing when it is missing.
std::optional<std::vector<std::string_view>> KeyNames(std::string_view text,
                                                      std::string_view section);

} // namespace orvella::ini
