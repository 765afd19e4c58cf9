// Windows command lines: one string that the started program splits into
// its arguments. Splitting and quoting follow the C run-time's rules, so a
// line built with JoinCommandLine splits back into the same arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvella {

// Blanks and tabs separate arguments outside double quotes. 2n backslashes
// before a quote give n backslashes and the quote opens or closes quoting;
// 2n+1 give n backslashes and a literal quote; "" inside quotes gives one
// quote and quoting goes on. Other backslashes are literal. The program name
// is split by the same rules (the run-time's special case for it differs only
// for names holding quotes, which no path here has).
std::vector<std::string> SplitCommandLine(std::string_view line);

// The argument as it must stand in a command line to split back unchanged.
std::string QuoteArgument(std::string_view arg);

// The quoted arguments joined by single blanks.
std::string JoinCommandLine(const std::vector<std::string>& args);

} // namespace orvella
