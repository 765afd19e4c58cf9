/*
 * Answers lookups by walking the text with LineCursor, copying no characters: the results are
 * views into the caller's text and die with it. FindSection first narrows a key search to the
 * section's body, where the first matching line wins.
 */
#include "platform/profile/ini_lookup.h"

#include "platform/profile/ini_lines.h"

#include <algorithm>

namespace orvella::ini {
namespace {

void AddDistinct(std::vector<std::string_view>& names, std::string_view name) {
    if (std::none_of(names.begin(), names.end(),
                     [name](std::string_view n) { return SameName(n, name); }))
        names.push_back(name);
}

} // namespace

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    std::optional<SectionSpan> span = FindSection(text, section);
    if (!span)
        return std::nullopt;
    // Cutting only the tail keeps offset 0 at the start of the text, so span->body stays valid as
    // the starting offset.
    LineCursor cursor(text.substr(0, span->end), span->body);
    for (Line line; cursor.Next(line);)
        if (line.kind == LineKind::Key && SameName(line.name, key))
            return line.value;
    return std::nullopt;
}

std::vector<std::string_view> SectionNames(std::string_view text) {
    std::vector<std::string_view> names;
    LineCursor cursor(text);
    for (Line line; cursor.Next(line);)
        if (line.kind == LineKind::Section)
            AddDistinct(names, line.name);
    return names;
}

std::optional<std::vector<std::string_view>> KeyNames(std::string_view text,
                                                      std::string_view section) {
    std::optional<SectionSpan> span = FindSection(text, section);
    if (!span)
        return std::nullopt;
    // A section without keys gives an empty list, which callers can tell from a missing section.
    std::vector<std::string_view> names;
    LineCursor cursor(text.substr(0, span->end), span->body);
    for (Line line; cursor.Next(line);)
        if (line.kind == LineKind::Key)
            AddDistinct(names, line.name);
    return names;
}

} // namespace orvella::ini
