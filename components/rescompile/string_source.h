// The text form of a string table, one string per line:
//
//   id<TAB>text
//
// id is decimal, 0 to 65535; text is UTF-8 with the escapes \n, \t and \\.
// Empty lines and lines starting with "#" are ignored; CRLF ends are
// accepted.
#pragma once

#include "platform/resources/string_table.h"

#include <string>
#include <string_view>

namespace orvella {

// Fills table from source. False with a message naming the line when a
// line is malformed, an id repeats or a text is empty or not UTF-8.
bool ParseStringSource(std::string_view source, StringTable& table, std::string& error);

} // namespace orvella
