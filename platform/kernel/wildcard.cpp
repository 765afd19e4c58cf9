#include "platform/kernel/wildcard.h"

#include <algorithm>
#include <vector>

namespace orvella {
namespace {

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool DotMatchesEnd(std::string_view pattern, std::size_t p) {
    return p + 1 == pattern.size() || pattern[p + 1] == '*' || pattern[p + 1] == '?';
}

// Whether pattern position p may be passed without taking a character,
// given the next character of the name (atEnd when there is none).
bool Passable(std::string_view pattern, std::size_t p, bool atEnd, char next) {
    switch (pattern[p]) {
    case '*':
        return true;
    case '?':
        return atEnd || next == '.';
    case '.':
        return atEnd && DotMatchesEnd(pattern, p);
    default:
        return false;
    }
}

// Whether pattern position p may take character c of the name.
bool Takes(std::string_view pattern, std::size_t p, char c, bool isLastDot) {
    switch (pattern[p]) {
    case '?':
        return c != '.';
    case '*':
        // Before a ".", a star leaves the name's last dot to that ".".
        return p + 1 == pattern.size() || pattern[p + 1] != '.' || !isLastDot;
    default:
        return Fold(pattern[p]) == Fold(c);
    }
}

} // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    // Runs the pattern as an automaton over the name: live[p] says the
    // first p pattern characters can match the name read so far.
    const std::size_t n = pattern.size();
    const std::size_t lastDot = name.rfind('.');
    std::vector<char> live(n + 1, 0), next(n + 1, 0);
    live[0] = 1;
    for (std::size_t i = 0;; ++i) {
        const bool atEnd = i == name.size();
        const char c = atEnd ? '\0' : name[i];
        for (std::size_t p = 0; p < n; ++p)
            if (live[p] && Passable(pattern, p, atEnd, c))
                live[p + 1] = 1;
        if (atEnd)
            return live[n] != 0;
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (std::size_t p = 0; p < n; ++p) {
            if (!live[p] || !Takes(pattern, p, c, i == lastDot))
                continue;
            next[pattern[p] == '*' ? p : p + 1] = 1;
            any = true;
        }
        if (!any)
            return false;
        live.swap(next);
    }
}

} // namespace orvella
