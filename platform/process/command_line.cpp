/*
 * Converts between a command line and its list of arguments. SplitCommandLine scans once from left
 * to right, its nested loops sharing one index; QuoteArgument doubles backslashes just where that
 * scan halves them, and JoinCommandLine relies on this for each argument.
 */
#include "platform/process/command_line.h"

namespace orvella {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = line.size();
    for (;;) {
        while (i < n && IsBlank(line[i]))
            ++i;
        if (i == n)
            return args;
        // Reaching this point always yields an argument, so a bare pair of quotes gives an empty
        // one. A quote left open runs to the end of the line.
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            size_t slashes = 0;
            while (i < n && line[i] == '\\') {
                ++slashes;
                ++i;
            }
            if (i < n && line[i] == '"') {
                // Three backslashes and a quote give one backslash here and, the count being odd,
                // a literal quote below.
                arg.append(slashes / 2, '\\');
                if (slashes % 2 == 1) {
                    arg += '"';
                } else if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    // Skips the first quote of the pair; the increment below skips the second, and
                    // quoting stays on.
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else if (slashes > 0) {
                arg.append(slashes, '\\');
            } else {
                arg += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
}

std::string QuoteArgument(std::string_view arg) {
    // An empty argument needs quotes or it would vanish between the blanks. Backslashes alone need
    // none, as they are literal without a quote after them.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(arg);
    std::string out = "\"";
    size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        // Backslashes count only before a quote: double them there.
        out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
        slashes = 0;
        out += c;
    }
    // These stand before the closing quote and would otherwise escape it: one trailing backslash
    // becomes two.
    out.append(slashes * 2, '\\');
    out += '"';
    return out;
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) {
        // QuoteArgument never returns an empty string, so the line is empty only before the first
        // argument.
        if (!line.empty())
            line += ' ';
        line += QuoteArgument(arg);
    }
    return line;
}

} // namespace orvella
