// Reading printer description (GPD) files: the subset the driver's features
// are written in.
//
//   *% a comment to the end of the line
//   *Keyword: value                    value to the end of the line, or to a brace
//   *Keyword: Name { entries }         a block: *Feature, *Option, *Macros, ...
//   *Include: "OTHER.GPD"              read in place
//   *Macros: Group { Name: value }     later values "=Name" stand for value
//
// Included files are looked for beside the including file, then in its "3"
// subfolder, where the shared driver files are installed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvella::spool {

struct GpdEntry {
    std::string keyword; // without the "*"
    std::string value;   // trimmed, quotes kept, macros replaced
    std::vector<GpdEntry> children;

    // The first child with this keyword, or nullptr.
    const GpdEntry* Child(std::string_view keyword) const;
    // Its value, or "" when there is none.
    std::string ChildValue(std::string_view keyword) const;
};

// The top-level entries of a file and of what it includes, or false for a
// file that cannot be read or is not well formed.
bool ReadGpdFile(const std::string& path, GpdEntry& root);

// The same for text already in memory; includes are not allowed here.
bool ParseGpdText(std::string_view text, GpdEntry& root);

// "PAIR(600, 600)" into its two numbers.
bool ParseGpdPair(std::string_view value, long& first, long& second);
// A quoted string without its quotes; other values as they stand.
std::string GpdUnquote(std::string_view value);

} // namespace orvella::spool
